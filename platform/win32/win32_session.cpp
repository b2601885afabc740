#include <windows.h>
#include <wtsapi32.h>

#include <cstdint>
#include <string>

#include "platform/connect_state.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_system.h"

namespace platform {

using win32::toWindow;

namespace {

std::string nameOf(HDESK desktop) {
  char name[256] = {};
  DWORD needed = 0;
  if (!GetUserObjectInformationA(desktop, UOI_NAME, name, sizeof name - 1, &needed)) return "";
  return name;
}

// The session's events as the program names them are Windows' own.
static_assert(kWtsConsoleConnect == WTS_CONSOLE_CONNECT);
static_assert(kWtsConsoleDisconnect == WTS_CONSOLE_DISCONNECT);
static_assert(kWtsRemoteConnect == WTS_REMOTE_CONNECT);
static_assert(kWtsRemoteDisconnect == WTS_REMOTE_DISCONNECT);
static_assert(kWtsSessionLock == WTS_SESSION_LOCK);
static_assert(kWtsSessionUnlock == WTS_SESSION_UNLOCK);
static_assert(kWtsActive == WTSActive && kWtsConnected == WTSConnected &&
              kWtsDisconnected == WTSDisconnected);
static_assert(sizeof(WTS_CONNECTSTATE_CLASS) == sizeof(std::int32_t));

}  // namespace

bool Win32System::registerSessionNotification(Handle window) {
  return WTSRegisterSessionNotification(toWindow(window), NOTIFY_FOR_THIS_SESSION) != FALSE;
}

bool Win32System::unregisterSessionNotification(Handle window) {
  return WTSUnRegisterSessionNotification(toWindow(window)) != FALSE;
}

// A locked workstation's input desktop is Winlogon's, which a user's program
// may not open. A disconnected session's opens as the desktop that becomes
// active when it is connected again: sessionConnected() tells that apart.
bool Win32System::inputDesktopIsOurs() {
  HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
  if (input == nullptr) return false;
  const std::string inputName = nameOf(input);
  CloseDesktop(input);
  HDESK own = GetThreadDesktop(GetCurrentThreadId());
  return own != nullptr && !inputName.empty() && inputName == nameOf(own);
}

bool Win32System::sessionConnected() {
  WTS_CONNECTSTATE_CLASS* state = nullptr;
  DWORD bytes = 0;
  ConnectStateAnswer answer;
  answer.queried =
      WTSQuerySessionInformationA(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, WTSConnectState,
                                  reinterpret_cast<LPSTR*>(&state), &bytes) != FALSE;
  if (!answer.queried) return sessionConnectedFrom(answer);
  answer.bytes = bytes;
  if (bytes >= sizeof *state) answer.state = *state;
  WTSFreeMemory(state);
  return sessionConnectedFrom(answer);
}

}  // namespace platform
