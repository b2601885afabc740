#pragma once
// The system in memory, for native tests: a desktop of windows, processes with
// sparse byte memory, a handle table that counts what is open, the foreground
// window, the keystrokes sent, the tray icons, and switches for the faults the
// program must survive.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/system.h"
#include "platform/system_calls.h"

namespace platform {

struct FakeWindow {
  Handle handle = 0;
  std::string className;
  std::string caption;
  std::uint32_t processId = 0;
  bool visible = true;
  // What decides its taskbar button: the window that owns it (0: none), and
  // the extended styles WS_EX_APPWINDOW and WS_EX_TOOLWINDOW.
  Handle owner = 0;
  bool appWindow = false;
  bool toolWindow = false;
  // Minimized (IsIconic); and whether its thread gives some window the
  // keyboard's focus while it is not minimized.
  bool minimized = false;
  bool takesFocus = true;
};

struct FakeFaults {
  bool noWindow = false;     // FindWindow finds nothing
  bool openFails = false;    // OpenProcess returns 0, with openError as the reason
  std::uint32_t openError = kErrorInvalidParameter;
  bool readFails = false;    // ReadProcessMemory moves nothing
  bool writeFails = false;   // WriteProcessMemory moves nothing
  bool readThrows = false;   // a read raises a run-time failure in the caller
  int readsBeforeThrow = 0;  // with readThrows: the reads that still go through first
  // Bytes on no mapped page: a read or write that touches one fails whole and
  // moves nothing, as the real calls do.
  std::set<std::uint32_t> inaccessible;
  // The game exits just before the nth call into the system from now (-1: never).
  int vanishAfterCalls = -1;
  // Reads (writes) fail from the call with this number on, as callsMade()
  // numbers the calls (0: never): the game's memory can no longer be reached,
  // while its window and process stay.
  int readsFailFromCall = 0;
  int writesFailFromCall = 0;
  // SendInput takes only the first this many events of a call (-1: all), as
  // when User Interface Privilege Isolation blocks them.
  int inputsTaken = -1;
  // NIM_MODIFY with a balloon fails though the icon is there.
  bool balloonFails = false;
};

// One write into a process, as the program made it.
struct FakeWrite {
  std::uint32_t address = 0;
  std::vector<std::uint8_t> bytes;  // as many as the call moved
  friend bool operator==(const FakeWrite&, const FakeWrite&) = default;
};

// One read of a process's memory: where and how many bytes.
struct FakeRead {
  std::uint32_t address = 0;
  std::size_t size = 0;
  friend bool operator==(const FakeRead&, const FakeRead&) = default;
};

struct TrayCall {
  std::uint32_t message = 0;
  TrayRecord record;
};

// One key event that went into the input stream, and the window then in front.
struct FakeKeyEvent {
  KeyInput key;
  Handle foreground = 0;
  friend bool operator==(const FakeKeyEvent&, const FakeKeyEvent&) = default;
};

struct FakeFlash {
  Handle window = 0;
  std::uint32_t flags = 0;
  friend bool operator==(const FakeFlash&, const FakeFlash&) = default;
};

class FakeSystem final : public System {
 public:
  static constexpr std::uint32_t kOwnProcessId = 100;
  static constexpr std::uint32_t kGameProcessId = 200;

  FakeSystem();

  // --- the desktop
  Handle addWindow(const std::string& className, const std::string& caption,
                   std::uint32_t processId, bool visible = true);
  // A window as given, its handle too (0: the next free one).
  Handle addWindow(FakeWindow window);
  void removeWindow(Handle window);
  void setWindowCaption(Handle window, const std::string& caption);
  void setWindowVisible(Handle window, bool visible);
  // The user minimizes the window or restores it. Minimized, it stays in the
  // foreground when it was there, as when nothing else takes the activation,
  // and has no keyboard focus.
  void setWindowMinimized(Handle window, bool minimized);
  // The window's thread gives no window the keyboard's focus (or gives it again).
  void setWindowTakesFocus(Handle window, bool takesFocus);
  // SetWindowLongPtr with GWLP_HWNDPARENT, as a modal display owns its form.
  void setWindowOwner(Handle window, Handle owner);
  const FakeWindow* window(Handle window) const;
  // The window that has the keyboard's focus in the thread of this one, as
  // GetGUIThreadInfo would name it: 0 when it is not the active window, is
  // minimized or plays without a focus window.
  Handle keyboardFocusOf(Handle window) const;
  // As the shell's taskbar decides: a visible window has a button when it
  // has WS_EX_APPWINDOW, or when it is neither owned nor a tool window.
  bool hasTaskbarButton(Handle window) const;
  // Called for ShowWindowAsync and SetForegroundWindow on any window, so the
  // toolkit's twin can follow what happens to its own forms.
  std::function<void(Handle window, int command)> onShowWindow;

  // --- processes and the game
  void addProcess(std::uint32_t processId);
  // A process with a "DDWndClass" window; returns the window.
  Handle startGame(std::uint32_t processId = kGameProcessId);
  // The game exits: its window goes, its memory can no longer be read.
  void endGame(std::uint32_t processId = kGameProcessId);
  bool processAlive(std::uint32_t processId) const;
  void poke(std::uint32_t processId, std::uint32_t address, const std::vector<std::uint8_t>& bytes);
  void poke8(std::uint32_t address, std::uint8_t value, std::uint32_t processId = kGameProcessId);
  void poke16(std::uint32_t address, std::int16_t value, std::uint32_t processId = kGameProcessId);
  void poke32(std::uint32_t address, std::int32_t value, std::uint32_t processId = kGameProcessId);
  std::vector<std::uint8_t> peek(std::uint32_t address, std::size_t size,
                                 std::uint32_t processId = kGameProcessId) const;
  std::uint8_t peek8(std::uint32_t address, std::uint32_t processId = kGameProcessId) const;
  std::int32_t peek32(std::uint32_t address, std::uint32_t processId = kGameProcessId) const;
  // Addresses written since the last call, in order (a write of n bytes adds
  // its first address once).
  std::vector<std::uint32_t> takeWrites();
  // The same writes with their bytes, so that widths and values can be checked.
  std::vector<FakeWrite> takeWriteRecords();
  // The reads made since the last call, in order, whether they succeeded or not.
  std::vector<FakeRead> takeReads();

  // --- calls into the system
  // How many the program has made since the system started; the next one is
  // number callsMade() + 1.
  int callsMade() const { return callsMade_; }
  // The calls made since the last time they were taken, in order.
  std::vector<SystemCall> takeCalls();
  // Called as each call comes in, before it is carried out: a test's way to
  // change the desktop at a chosen moment of a routine.
  std::function<void(SystemCall call)> onCall;

  // --- handles
  int openHandleCount() const { return static_cast<int>(handles_.size()); }
  int handlesOpened() const { return handlesOpened_; }
  Handle lastHandleOpened() const { return nextHandle_ - kHandleStep; }
  bool handleOpen(Handle handle) const { return handles_.count(handle) != 0; }

  // --- what the program did
  // The window in front at each press of Enter (a key-down event of it) that
  // reached it as Enter: a window in front without the keyboard focus (a
  // minimized one) gets the key as WM_SYSKEYDOWN, which counts here as no
  // press; keyEvents() still has it.
  const std::vector<Handle>& enterPresses() const { return enterPresses_; }
  // Called for every Enter pressed, after it is recorded: a test's stand-in
  // for the game that reads its chat line.
  std::function<void(Handle foreground)> onEnter;
  // Every key event that went in, in order.
  const std::vector<FakeKeyEvent>& keyEvents() const { return keyEvents_; }
  const std::vector<TrayCall>& trayCalls() const { return trayCalls_; }
  const std::set<std::pair<Handle, std::uint32_t>>& trayIcons() const { return trayIcons_; }
  // The balloons the shell showed.
  const std::vector<BalloonRecord>& balloons() const { return balloons_; }
  // The balloons the shell took and hid, as Windows does unless the user
  // accepts notifications (notificationState).
  const std::vector<BalloonRecord>& hiddenBalloons() const { return hiddenBalloons_; }
  const std::vector<FakeFlash>& flashes() const { return flashes_; }
  // Whether the window's taskbar button flashes right now: it was told to
  // flash there until it comes to the front, has not come there since, and
  // has a button (FlashWindowEx flashes only the caption of a window without
  // one).
  bool flashingInTaskbar(Handle window) const;
  const std::vector<Handle>& broughtToTop() const { return broughtToTop_; }
  void setForeground(Handle window) { takeForeground(window); }
  // Explorer starts again: every icon is gone from the tray until its program
  // adds it again.
  void restartShell() { trayIcons_.clear(); }
  // While Explorer is not ready (at log-on, while it starts again) every
  // Shell_NotifyIcon call fails and no icon goes in.
  bool shellReady = true;
  // What SHQueryUserNotificationState answers while the desktop is ours
  // (kQunsUnknown: the call is missing or failed); a locked or disconnected
  // one answers kQunsNotPresent.
  int notificationState = kQunsAcceptsNotifications;

  // --- the session
  // The workstation is locked (or a screen saver with password runs), or the
  // session is disconnected; then connected or unlocked again. Each sends its
  // WM_WTSSESSION_CHANGE to the registered windows, through onSessionChange.
  // Locked and disconnected are apart, as on Windows: a locked session
  // connected again (Fast User Switching, a Remote Desktop reconnect) stays
  // at its lock screen until it is unlocked. While either holds, the desktop
  // is away: no window is in front (foregroundWindow() gives 0), none can
  // come there, and SendInput injects nothing. The input desktop is another
  // one only while locked: disconnected, OpenInputDesktop opens the desktop
  // that becomes active when the connection is restored.
  void lockSession() {
    locked_ = true;
    changeSession(kWtsSessionLock);
  }
  void unlockSession() {
    locked_ = false;
    changeSession(kWtsSessionUnlock);
  }
  void disconnectSession(bool remote) {
    disconnected_ = true;
    changeSession(remote ? kWtsRemoteDisconnect : kWtsConsoleDisconnect);
  }
  void connectSession(bool remote) {
    disconnected_ = false;
    changeSession(remote ? kWtsRemoteConnect : kWtsConsoleConnect);
  }
  bool desktopAway() const { return desktopAway_; }
  // Windows may also go on naming the window that was in front.
  bool foregroundKeptWhileAway = false;
  const std::set<Handle>& sessionWindows() const { return sessionWindows_; }
  // Registrations refused, as before Remote Desktop Services have started.
  bool sessionServicesReady = true;
  // Unregistrations of a window that was not registered.
  int strayUnregistrations() const { return strayUnregistrations_; }
  // Hands one session event to a registered window; the toolkit's twin
  // delivers it as the message it is, after the event being handled.
  std::function<void(Handle window, int event)> onSessionChange;
  // The foreground moved from one window to another (either may be 0): the
  // toolkit's twin tells the first of its deactivation and the second of
  // its activation (WM_ACTIVATE), as Windows does.
  std::function<void(Handle from, Handle to)> onForegroundChange;

  // --- the user and the desktop
  // Keys the user holds down; keyDown() reads none of them while the
  // desktop is away.
  std::set<int> keysHeld;
  // As on Windows since 98: a process that is not in front cannot take the
  // foreground (SetForegroundWindow and BringWindowToTop are refused) while a
  // window of another process holds it. Off, any process takes it, as under
  // Wine.
  bool foregroundLocked = false;
  // The random numbers nextRandom gives, in turn; then 0.5 for ever.
  void queueRandom(std::vector<double> values) { randoms_ = std::move(values); }
  int randomSeeds() const { return randomSeeds_; }

  FakeFaults faults;

  // --- System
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
  // Sparse memory kept in pages, so that reaching a byte stays quick when a
  // test fills a whole game; bytes never written read as 0.
  class Memory {
   public:
    std::uint8_t get(std::uint32_t address) const;
    void set(std::uint32_t address, std::uint8_t value);

   private:
    static constexpr std::uint32_t kPageBits = 12;
    using Page = std::array<std::uint8_t, std::size_t{1} << kPageBits>;
    std::unordered_map<std::uint32_t, std::unique_ptr<Page>> pages_;
  };
  struct Process {
    bool alive = true;
    Memory memory;
  };
  void pokeBytes(std::uint32_t processId, std::uint32_t address, const std::uint8_t* bytes,
                 std::size_t size);
  void countCall(SystemCall call);
  bool readsFailNow() const;
  bool writesFailNow() const;
  const Process* liveProcessOfHandle(Handle handle) const;
  bool touchesInaccessible(std::uint32_t address, std::size_t size) const;
  bool mayTakeForeground() const;
  void takeForeground(Handle window);
  // After locked_ or disconnected_ changed: the desktop, and the notification.
  void changeSession(int event);
  void sendSessionChange(int event);

  std::vector<FakeWindow> windows_;
  std::map<std::uint32_t, Process> processes_;
  std::map<Handle, std::uint32_t> handles_;  // open handle -> process id
  Handle nextWindow_ = 0x10010;
  static constexpr Handle kHandleStep = 4;
  Handle nextHandle_ = 0x7C;
  int handlesOpened_ = 0;
  Handle foreground_ = 0;
  std::uint32_t openError_ = 0;
  std::vector<Handle> enterPresses_;
  std::vector<FakeKeyEvent> keyEvents_;
  std::vector<TrayCall> trayCalls_;
  std::vector<BalloonRecord> balloons_;
  std::vector<BalloonRecord> hiddenBalloons_;
  std::set<Handle> sessionWindows_;
  bool desktopAway_ = false;
  bool locked_ = false;
  bool disconnected_ = false;
  int strayUnregistrations_ = 0;
  Handle foregroundBeforeAway_ = 0;
  std::vector<FakeFlash> flashes_;
  // Flashing in the taskbar until they come to the front.
  std::set<Handle> flashingUntilInFront_;
  std::set<std::pair<Handle, std::uint32_t>> trayIcons_;
  std::vector<Handle> broughtToTop_;
  std::vector<FakeWrite> writes_;
  std::vector<FakeRead> reads_;
  int callsMade_ = 0;
  std::vector<SystemCall> calls_;
  std::vector<double> randoms_;
  std::size_t nextRandom_ = 0;
  int randomSeeds_ = 0;
};

}  // namespace platform
