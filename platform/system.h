#pragma once
// The system services the program uses beside its own windows: finding the
// game's window, the foreground, the game's process memory, the keyboard, the
// notification-area icon and its balloons, flashing a window, the session's
// desktop (locked or not) and random numbers. Handles are
// kept as the program stores them: signed 32-bit numbers, 0 meaning none.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/key_input.h"
#include "platform/tray_record.h"

namespace platform {

using Handle = std::int32_t;

inline constexpr std::uint32_t kProcessAllAccess = 0x1F0FFF;
inline constexpr int kSwRestore = 9;
inline constexpr std::uint32_t kNimAdd = 0;
inline constexpr std::uint32_t kNimModify = 1;
inline constexpr std::uint32_t kNimDelete = 2;
// Gives the keyboard's focus back to the notification area, after a menu.
inline constexpr std::uint32_t kNimSetFocus = 3;
// The errors the program tells apart when a process cannot be opened.
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
// FlashWindowEx: caption and taskbar button, until the window comes to the front.
inline constexpr std::uint32_t kFlashAll = 0x3;
inline constexpr std::uint32_t kFlashUntilForeground = 0xC;
// ShowWindowAsync: minimized, without taking the activation from the window in front.
inline constexpr int kSwShowMinNoActive = 7;
// SHQueryUserNotificationState's answers (QUERY_USER_NOTIFICATION_STATE).
inline constexpr int kQunsNotPresent = 1;  // locked, or a screen saver runs
inline constexpr int kQunsBusy = 2;        // a full-screen program
inline constexpr int kQunsRunningD3dFullScreen = 3;
inline constexpr int kQunsPresentationMode = 4;
inline constexpr int kQunsAcceptsNotifications = 5;
// The first hour after a user's first log-on: only balloons that set
// NIIF_RESPECT_QUIET_TIME are held back.
inline constexpr int kQunsQuietTime = 6;
inline constexpr int kQunsApp = 7;        // a Windows Store app in full screen
// None of its answers: the call is missing or failed, and nothing says
// whether a balloon would show.
inline constexpr int kQunsUnknown = 0;
// The events of WM_WTSSESSION_CHANGE, in its wParam.
inline constexpr int kWtsConsoleConnect = 1;
inline constexpr int kWtsConsoleDisconnect = 2;
inline constexpr int kWtsRemoteConnect = 3;
inline constexpr int kWtsRemoteDisconnect = 4;
inline constexpr int kWtsSessionLock = 7;
inline constexpr int kWtsSessionUnlock = 8;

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
  // IsIconic: the window is minimized. It may still be the active window,
  // the one in the foreground, when nothing else took the activation.
  virtual bool windowMinimized(Handle window) = 0;

  // 0 when the process cannot be opened.
  virtual Handle openProcess(std::uint32_t access, bool inheritHandle, std::uint32_t processId) = 0;
  // Why the last open failed, as the system said right after it; 0 after
  // one that succeeded. A game run at a higher integrity level ("as
  // administrator") gives kErrorAccessDenied, whatever rights are asked.
  virtual std::uint32_t openProcessError() = 0;
  virtual std::uint32_t ownProcessId() = 0;
  // One call each, no waiting and no retries. count receives the bytes moved.
  virtual bool readProcessMemory(Handle process, std::uint32_t address, void* buffer,
                                 std::size_t size, std::size_t* count) = 0;
  virtual bool writeProcessMemory(Handle process, std::uint32_t address, const void* data,
                                  std::size_t size, std::size_t* count) = 0;
  virtual bool closeHandle(Handle handle) = 0;

  // Key events into the input stream, for whatever window is in the
  // foreground, without waiting for them to be handled. Returns how many went
  // in: fewer than given when the system blocked them (a target of higher
  // integrity), which it tells in no other way. While this desktop is not the
  // input desktop (locked, disconnected) none go in; Windows 10 is seen to
  // answer 0 then (ERROR_ACCESS_DENIED), which its documentation does not say.
  virtual std::uint32_t sendInput(std::span<const KeyInput> keys) = 0;
  // Whether the key is down right now, the user's own keys included; false
  // for every key while this desktop is not the input desktop (locked,
  // disconnected), as GetAsyncKeyState then answers zero.
  virtual bool keyDown(int virtualKey) = 0;
  // The keyboard's scan code of the key; 0 when it has none.
  virtual std::uint16_t scanCodeOf(int virtualKey) = 0;

  // Shell_NotifyIconA: NIM_ADD returns false while Explorer is not ready (at
  // log-on, just after it restarted), and the icon is then not in the tray.
  // An icon added (kNimAdd) speaks NOTIFYICON_VERSION_4 at once: its event
  // stays in the callback's low word, with the icon's place on the screen in
  // the first parameter; Enter or Space on it sends NIN_KEYSELECT, a click
  // NIN_SELECT, the context-menu key (and a right click) WM_CONTEXTMENU.
  virtual bool notifyIcon(std::uint32_t message, const TrayRecord& record) = 0;
  // A balloon from an icon already in the tray (NIM_MODIFY with NIF_INFO);
  // false when the icon is not there. True says only that the shell took the
  // balloon: it hides it unless userNotificationState() accepts notifications.
  virtual bool showBalloon(const BalloonRecord& balloon) = 0;
  // SHQueryUserNotificationState (Vista and later, looked up when called):
  // one of the kQuns values; kQunsUnknown when the call is not there or
  // fails. Focus assist (quiet hours) is none of them: it answers nothing for
  // it.
  virtual int userNotificationState() = 0;
  // Flashes the window's caption and taskbar button as the flags say
  // (FlashWindowEx); true when its caption was drawn as active before.
  virtual bool flashWindow(Handle window, std::uint32_t flags) = 0;

  // WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION): from now
  // on the window receives WM_WTSSESSION_CHANGE when this session is locked,
  // unlocked, disconnected or connected again (the kWts events); false when
  // the system refused. Unregister before the window is destroyed.
  virtual bool registerSessionNotification(Handle window) = 0;
  virtual bool unregisterSessionNotification(Handle window) = 0;
  // Whether this program's desktop is the input desktop (OpenInputDesktop
  // opens it and it has this thread's desktop's name). False while the
  // workstation is locked or a screen saver with password runs. A
  // disconnected session answers true all the same when it was not locked:
  // OpenInputDesktop then opens the desktop that becomes active when the
  // connection is restored, which is ours; only sessionConnected() tells.
  virtual bool inputDesktopIsOurs() = 0;
  // Whether this session is connected to a console or a remote client
  // (WTSQuerySessionInformation's WTSConnectState is not WTSDisconnected). While it is
  // disconnected nobody sees the desktop, no key press goes in and no window
  // can come to the front. True when the call fails, since nothing then says
  // the session has gone.
  virtual bool sessionConnected() = 0;

  // A pseudo-random generator seeded from the clock.
  virtual void seedRandomFromClock() = 0;
  // A number r with 0 <= r < 1.
  virtual double nextRandom() = 0;
};

}  // namespace platform
