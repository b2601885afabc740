#pragma once
// The system services as direct Win32 calls: no waiting, no retries.

#include "platform/system.h"

namespace platform {

class Win32System final : public System {
 public:
  Handle findWindow(const char* className, const char* caption) override;
  std::uint32_t windowProcessId(Handle window) override;
  Handle foregroundWindow() override;
  bool setForegroundWindow(Handle window) override;
  bool bringWindowToTop(Handle window) override;
  bool showWindowAsync(Handle window, int command) override;
  bool windowMinimized(Handle window) override;
  Handle openProcess(std::uint32_t access, bool inheritHandle, std::uint32_t processId) override;
  std::uint32_t openProcessError() override { return openError_; }
  std::uint32_t ownProcessId() override;
  bool readProcessMemory(Handle process, std::uint32_t address, void* buffer, std::size_t size,
                         std::size_t* count) override;
  bool writeProcessMemory(Handle process, std::uint32_t address, const void* data,
                          std::size_t size, std::size_t* count) override;
  bool closeHandle(Handle handle) override;
  std::uint32_t sendInput(std::span<const KeyInput> keys) override;
  bool keyDown(int virtualKey) override;
  std::uint16_t scanCodeOf(int virtualKey) override;
  bool notifyIcon(std::uint32_t message, const TrayRecord& record) override;
  bool showBalloon(const BalloonRecord& balloon) override;
  int userNotificationState() override;
  bool flashWindow(Handle window, std::uint32_t flags) override;
  bool registerSessionNotification(Handle window) override;
  bool unregisterSessionNotification(Handle window) override;
  bool inputDesktopIsOurs() override;
  bool sessionConnected() override;
  void seedRandomFromClock() override;
  double nextRandom() override;

 private:
  unsigned int randomState_ = 1;
  std::uint32_t openError_ = 0;
};

}  // namespace platform
