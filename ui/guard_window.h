#pragma once
// Form3, the guard window shown while guarding runs: the status in one word, a
// mini-menu, and a tray icon to hide in. It carries the guard timers and
// the hand-off fields of the cheat scan for one session; every session loads
// it afresh with its design values.

#include <optional>
#include <string>
#include <utility>

#include "gamelink/chat_line_copy.h"
#include "platform/tray_record.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/hidden_field.h"
#include "toolkit/menu.h"
#include "toolkit/timer.h"
#include "ui/guard_messages.h"
#include "ui/host_notices.h"

namespace quellmark {

struct Program;

// The status texts of the guard window.
inline constexpr const char* kInitiating = "INITIATING";
inline constexpr const char* kOnGuard = "ON GUARD";
inline constexpr const char* kSecuring = "SECURING";
inline constexpr const char* kStopping = "STOPPING";
inline constexpr const char* kError = "ERROR";
// The desktop is locked or disconnected: no kick can be pressed.
inline constexpr const char* kLocked = "LOCKED";

// While Explorer is not ready the icon cannot go in: tried again every
// second, for this many seconds, before the window comes back to the taskbar.
inline constexpr int kTrayAddTries = 30;

class Form3 final : public tk::Form {
 public:
  explicit Form3(Program& program);

  // Stops every guard timer; every end of a session begins here. A cheater
  // handed over and not yet punished is let go, and his handle closed; a
  // command not sent leaves the chat line as the host had it.
  void HaltGuard();
  // The scan has handed a cheater over and the punishment is not yet done
  // with him: it has not yet run, or its command waits for held keys,
  // or Enter has gone in and the host's line waits for the game to take it.
  bool handOffPending() const { return Timer2.enabled() || Timer6.enabled() || Timer7.enabled(); }
  // The chat line as it was before the punishment wrote its command, kept
  // until Enter has gone in: every other end of the punishment, a stop of
  // guarding and the program's end included, puts it back.
  void keepChatLine(const ChatLineCopy& copy) { chatLineBefore_ = copy; }
  void forgetChatLine() { chatLineBefore_.reset(); }
  std::optional<ChatLineCopy> takeChatLine() { return std::exchange(chatLineBefore_, {}); }
  // Through the handle in PHandTXT, which must still be open.
  void PutChatLineBack();
  // Since when the punishment has waited for held keys to be let go, and
  // what its command left in the chat line meanwhile.
  std::int64_t keysHeldSince = 0;
  ChatLineCopy commandWritten{};
  // What the host had typed, once Enter has gone in: it goes back when the
  // game has taken the command.
  std::optional<ChatLineCopy> hostLineAfterEnter;
  std::int64_t enterPressedAt = 0;
  // One look at the chat line after Enter, through the handle in PHandTXT:
  // the host's line put back if the game has taken the command; true when
  // nothing is left to wait for.
  bool PutHostLineBackOnceTaken();
  // Since when every run of the scan has failed to read the game, and how
  // many runs in a row; none while its last run read everything.
  std::optional<std::int64_t> unreadableSince;
  int unreadableRuns = 0;
  // Performs the "Stop" command, as the error window asks.
  void DieForm() { Command1.click(); }
  void RemoveFromTray();
  // Whether the window is hidden in the tray with its icon.
  bool iconInTray() const { return iconInTray_; }
  // The icon could not go in yet and is tried again every second.
  bool trayAddPending() const { return TrayTimer.enabled(); }
  // Back in the taskbar, minimized, without taking the front: a window hidden
  // in the tray must never be left without a way back.
  void showMinimizedInTaskbar();
  // Gives up the registration for the session's notifications, if the
  // system took one: each is paired with one unregistration, however the
  // window goes, the program's end included.
  void stopHearingSession();

  platform::TrayRecord TrayData{};

 private:
  Program& program_;
  bool iconInTray_ = false;
  // Minimized in the taskbar on purpose: not hidden again.
  bool keepInTaskbar_ = false;
  int trayAddTriesLeft_ = 0;
  // Each registration for the session's notifications is given up once.
  bool hearsSession_ = false;
  std::optional<ChatLineCopy> chatLineBefore_;
  // The icon's last event: a right click sends 517 and then WM_CONTEXTMENU,
  // and the menu opens once.
  int lastTrayEvent_ = 0;

 public:
  // What the host hears while he looks elsewhere; kept from one session to
  // the next, so that restarts bring no balloon each.
  HostNotices notices{program_, *this};

  tk::Frame Picture1{*this, {.name = "Picture1", .place = {120, 120, 1815, 550},
      .look = {.backColor = tk::kNavy, .borderless = true}}};
  tk::Frame Frame1{*this, {.name = "Frame1", .place = {0, 0, 1815, 615},
      .look = {.backColor = tk::kNavy, .borderless = true}}, &Picture1};
  tk::Label Label2{*this, {.name = "Label2", .caption = kInitiating,
      .tooltip = "Project Quellmark's current status", .place = {0, 0, 1695, 255},
      .look = {.foreColor = tk::kYellow, .transparent = true, .centred = true,
               .font = tk::Font{.name = "MS Sans Serif", .points = 8.25, .bold = true,
                                .charset = 238}}}, &Frame1};
  tk::Button Command3{*this, {.name = "Command3", .caption = "MENU", .accessKey = 'M',
      .tooltip = "Open a mini-menu.",
      .place = {0, 240, 1750, 255},
      .look = {.font = tk::Font{.name = "MS Sans Serif", .points = 8.25, .bold = true,
                                .charset = 238}}}, &Frame1};
  // Below the visible client area: there for its key, Esc, and for no other
  // (no access key, no tab stop), so that nothing unseen stops guarding.
  tk::Button Command1{*this, {.name = "Command1", .caption = "Stop", .tooltip = "Please don't :)",
      .place = {0, 2160, 1695, 255}, .role = tk::Role::Cancel}};

  tk::HiddenField txtName{*this, "txtName", ""};
  tk::HiddenField DonT{*this, "DonT", ""};
  tk::HiddenField PHandTXT{*this, "PHandTXT", "0"};
  tk::HiddenField Itxt{*this, "Itxt", "0"};

  tk::Timer Timer1{*this, {.name = "Timer1", .interval = 0, .enabled = true}};
  tk::Timer Timer2{*this, {.name = "Timer2", .interval = 53, .enabled = false}};
  tk::Timer Timer3{*this, {.name = "Timer3", .interval = 98, .enabled = false}};
  tk::Timer Timer4{*this, {.name = "Timer4", .interval = 150, .enabled = false}};
  tk::Timer Timer5{*this, {.name = "Timer5", .interval = 151, .enabled = true}};
  tk::Timer InstaGib{*this, {.name = "InstaGib", .interval = 257, .enabled = false}};
  // The punishment's wait for Alt, Ctrl, Shift and the Windows keys to be let
  // go before it presses Enter.
  tk::Timer Timer6{*this, {.name = "Timer6", .interval = 50, .enabled = false}};
  // The punishment's wait, after Enter, for the game to take the command,
  // so that the host's own line can go back.
  tk::Timer Timer7{*this, {.name = "Timer7", .interval = 20, .enabled = false}};
  // Adds the tray icon again while the shell is not ready; no guard timer.
  tk::Timer TrayTimer{*this, {.name = "TrayTimer", .interval = 1000, .enabled = false}};

  // The tray icon's menu.
  tk::Menu mnu_1{*this, "mnu_1"};
  tk::MenuItem mnuRestore{mnu_1, "mnuRestore", "Show", 'S'};
  tk::MenuItem mnuCheatL2{mnu_1, "mnuCheatL2", "Creater list", 'C'};
  tk::MenuItem mnuStop{mnu_1, "mnuStop", "Stop", 't'};
  tk::MenuItem mnuBar0{mnu_1, "mnuBar0", "-"};
  tk::MenuItem mnuExit{mnu_1, "mnuExit", "Exit", 'x'};
  // The "MENU" button's menu.
  tk::Menu mnu_2{*this, "mnu_2"};
  tk::MenuItem mnuMini{mnu_2, "mnuMini", "Minimize", 'M'};
  tk::MenuItem mnuCheatL{mnu_2, "mnuCheatL", "Cheater list", 'C'};
  tk::MenuItem mnuStop2{mnu_2, "mnuStop2", "Stop", 'S'};
  tk::MenuItem mnu0{mnu_2, "mnu0", "-"};
  tk::MenuItem mnuExit2{mnu_2, "mnuExit2", "Exit", 'x'};

 private:
  void Form_Load();
  void Form_Unload();
  void Form_Resize();
  void Form_TaskbarCreated();
  void Form_SessionChange(int event);
  void Form_MouseMove(int x);
  void trayDoubleClick();
  void trayRightButtonUp();
  void trayBalloonClick();
  void addToTray();
  void TrayTimer_Timer();
  // The icon's events of NOTIFYICON_VERSION_4; false for the others.
  bool trayVersion4Event(int code);
  void trayContextMenu();
  void Command1_Click();
  void Command3_Click();
  void mnuMini_Click();
  void mnuRestore_Click();
  void toggleCheaterList();
};

}  // namespace quellmark
