#pragma once
// The calls into the system, by kind: the twin records them in the order the
// program made them, and the benchmark counts and times them, both by this
// one list. Each kind is named for the Windows function it stands for.

#include <cstddef>
#include <cstdint>

namespace platform {

enum class SystemCall : std::uint8_t {
  FindWindow,
  WindowProcessId,
  ForegroundWindow,
  SetForegroundWindow,
  BringWindowToTop,
  ShowWindowAsync,
  OpenProcess,
  ReadProcessMemory,
  WriteProcessMemory,
  CloseHandle,
  SendInput,
  NotifyIcon,
  SeedRandom,
  NextRandom,
  OwnProcessId,
  KeyDown,
  ScanCode,
  ShowBalloon,
  FlashWindow,
  NotificationState,
  SessionNotification,
  InputDesktop,
  WindowMinimized,
  SessionConnectState,  // the last: see kSystemCallKinds
};

// The Windows function of each kind; nullptr for a number that is no kind.
// Without a default, a kind added without its name fails the build.
constexpr const char* functionOf(SystemCall call) {
  switch (call) {
    case SystemCall::FindWindow:
      return "FindWindowA";
    case SystemCall::WindowProcessId:
      return "GetWindowThreadProcessId";
    case SystemCall::ForegroundWindow:
      return "GetForegroundWindow";
    case SystemCall::SetForegroundWindow:
      return "SetForegroundWindow";
    case SystemCall::BringWindowToTop:
      return "BringWindowToTop";
    case SystemCall::ShowWindowAsync:
      return "ShowWindowAsync";
    case SystemCall::OpenProcess:
      return "OpenProcess";
    case SystemCall::ReadProcessMemory:
      return "ReadProcessMemory";
    case SystemCall::WriteProcessMemory:
      return "WriteProcessMemory";
    case SystemCall::CloseHandle:
      return "CloseHandle";
    case SystemCall::SendInput:
      return "SendInput";
    case SystemCall::NotifyIcon:
      return "Shell_NotifyIconA";
    case SystemCall::SeedRandom:
      return "random seed";
    case SystemCall::NextRandom:
      return "random number";
    case SystemCall::OwnProcessId:
      return "GetCurrentProcessId";
    case SystemCall::KeyDown:
      return "GetAsyncKeyState";
    case SystemCall::ScanCode:
      return "MapVirtualKeyA";
    case SystemCall::ShowBalloon:
      return "Shell_NotifyIconA balloon";
    case SystemCall::FlashWindow:
      return "FlashWindowEx";
    case SystemCall::NotificationState:
      return "SHQueryUserNotificationState";
    case SystemCall::SessionNotification:
      return "WTS(Un)RegisterSessionNotification";
    case SystemCall::InputDesktop:
      return "OpenInputDesktop";
    case SystemCall::WindowMinimized:
      return "IsIconic";
    case SystemCall::SessionConnectState:
      return "WTSQuerySessionInformationA";
  }
  return nullptr;
}

inline constexpr std::size_t kSystemCallKinds =
    static_cast<std::size_t>(SystemCall::SessionConnectState) + 1;
// A kind added after the last one would be named, and so found here.
static_assert(functionOf(static_cast<SystemCall>(kSystemCallKinds)) == nullptr);

}  // namespace platform
