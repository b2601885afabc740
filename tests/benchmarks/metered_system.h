#pragma once
// A system that hands every call to another one and counts and times it, by
// operation, so that a benchmark can tell how much of a routine's time goes
// into system calls. Times come from the performance counter.

#include <array>
#include <cstdint>

#include "platform/system.h"
#include "platform/system_calls.h"

namespace bench {

// The performance counter now, and a span of it in seconds.
std::int64_t counterNow();
double counterSeconds(std::int64_t ticks);

// The calls are metered by the twin's kinds (platform/system_calls.h).
using Call = platform::SystemCall;

struct Meter {
  std::uint64_t calls = 0;
  std::int64_t ticks = 0;  // of the performance counter, inside the calls
};

class MeteredSystem final : public platform::System {
 public:
  explicit MeteredSystem(platform::System& inner) : inner_(inner) {}

  const Meter& meter(Call call) const { return meters_[static_cast<std::size_t>(call)]; }
  // Every call so far, and the counter ticks spent inside them.
  Meter total() const;

  platform::Handle findWindow(const char* className, const char* caption) override;
  std::uint32_t windowProcessId(platform::Handle window) override;
  platform::Handle foregroundWindow() override;
  bool setForegroundWindow(platform::Handle window) override;
  bool bringWindowToTop(platform::Handle window) override;
  bool showWindowAsync(platform::Handle window, int command) override;
  bool windowMinimized(platform::Handle window) override;
  platform::Handle openProcess(std::uint32_t access, bool inheritHandle,
                               std::uint32_t processId) override;
  std::uint32_t openProcessError() override { return inner_.openProcessError(); }
  std::uint32_t ownProcessId() override;
  bool readProcessMemory(platform::Handle process, std::uint32_t address, void* buffer,
                         std::size_t size, std::size_t* count) override;
  bool writeProcessMemory(platform::Handle process, std::uint32_t address, const void* data,
                          std::size_t size, std::size_t* count) override;
  bool closeHandle(platform::Handle handle) override;
  std::uint32_t sendInput(std::span<const platform::KeyInput> keys) override;
  bool keyDown(int virtualKey) override;
  std::uint16_t scanCodeOf(int virtualKey) override;
  bool notifyIcon(std::uint32_t message, const platform::TrayRecord& record) override;
  bool showBalloon(const platform::BalloonRecord& balloon) override;
  bool flashWindow(platform::Handle window, std::uint32_t flags) override;
  int userNotificationState() override;
  bool registerSessionNotification(platform::Handle window) override;
  bool unregisterSessionNotification(platform::Handle window) override;
  bool inputDesktopIsOurs() override;
  bool sessionConnected() override;
  void seedRandomFromClock() override;
  double nextRandom() override;

 private:
  template <class Work>
  auto metered(Call call, Work&& work);

  platform::System& inner_;
  std::array<Meter, platform::kSystemCallKinds> meters_{};
};

}  // namespace bench
