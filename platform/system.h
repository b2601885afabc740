#pragma once
// The system services the program uses beside its own windows: finding the
// game's window, the foreground, the game's process memory, the Enter key, the
// notification-area icon and random numbers. Handles are kept as the program
// stores them: signed 32-bit numbers, 0 meaning none.

#include <cstddef>
#include <cstdint>

#include "platform/tray_record.h"

namespace platform {

using Handle = std::int32_t;

inline constexpr std::uint32_t kProcessAllAccess = 0x1F0FFF;
inline constexpr int kSwRestore = 9;
inline constexpr std::uint32_t kNimAdd = 0;
inline constexpr std::uint32_t kNimDelete = 2;

class System {
 public:
  virtual ~System() = default;

  // A top-level window with that class and exactly that caption (any caption
  // when null), hidden windows included; 0 when there is none.
  virtual Handle findWindow(const char* className, const char* caption) = 0;
  // The id of the process that owns the window; 0 for no window.
  virtual std::uint32_t windowProcessId(Handle window) = 0;
  virtual Handle foregroundWindow() = 0;
  virtual bool setForegroundWindow(Handle window) = 0;
  virtual bool bringWindowToTop(Handle window) = 0;
  virtual bool showWindowAsync(Handle window, int command) = 0;

  // 0 when the process cannot be opened.
  virtual Handle openProcess(std::uint32_t access, bool inheritHandle, std::uint32_t processId) = 0;
  // One call each, no waiting and no retries. count receives the bytes moved.
  virtual bool readProcessMemory(Handle process, std::uint32_t address, void* buffer,
                                 std::size_t size, std::size_t* count) = 0;
  virtual bool writeProcessMemory(Handle process, std::uint32_t address, const void* data,
                                  std::size_t size, std::size_t* count) = 0;
  virtual bool closeHandle(Handle handle) = 0;

  // One press and release of Enter, to whatever window is in the foreground,
  // without waiting for it to be handled.
  virtual void pressEnter() = 0;

  virtual bool notifyIcon(std::uint32_t message, const TrayRecord& record) = 0;

  // A pseudo-random generator seeded from the clock.
  virtual void seedRandomFromClock() = 0;
  // A number r with 0 <= r < 1.
  virtual double nextRandom() = 0;
};

}  // namespace platform
