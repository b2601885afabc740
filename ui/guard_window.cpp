#include "ui/guard_window.h"

#include "gamelink/game_link.h"
#include "ui/program.h"
#include "ui/tray_data.h"
#include "ui/window_titles.h"

namespace quellmark {

namespace {

tk::FormDesign guardDesign() {
  return {.caption = kGuardTitle,
          .clientWidth = 2070,
          .clientHeight = 810,
          .controlBox = false,
          .startPosition = tk::StartPosition::CenterScreen,
          .backdrop = tk::Backdrop::Guard,
          .icon = 4};
}

}  // namespace

Form3::Form3(Program& program) : tk::Form(program.toolkit, guardDesign()), program_(program) {
  onLoad = [this] { Form_Load(); };
  onUnload = [this] { Form_Unload(); };
  onResize = [this] { Form_Resize(); };
  onTaskbarCreated = [this] { Form_TaskbarCreated(); };
  onSessionChange = [this](int event) { Form_SessionChange(event); };
  onMouseMove = [this](int x, int) { Form_MouseMove(x); };
  // The window has no close box, yet Alt+F4 (SC_CLOSE, WM_CLOSE) still
  // closes it: that must stop guarding as "Stop" does, or a command waiting
  // in the chat line and the handle of a cheater handed over stay behind.
  onCloseBox = [this] { Command1_Click(); };
  // The host turned to the window: what it flashed for is told now.
  onActivate = [this] { notices.hostTurnedToGuardWindow(); };
  // A click on the balloon of the error window's notice leads to that
  // window, which holds this one disabled.
  heardWhileDisabled = {kTrayBalloonClick};
  Command1.onClick = [this] { Command1_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  TrayTimer.onTimer = [this] { TrayTimer_Timer(); };
  mnuRestore.onClick = [this] { mnuRestore_Click(); };
  mnuCheatL2.onClick = [this] { toggleCheaterList(); };
  mnuStop.onClick = [this] {
    Command1_Click();
    RemoveFromTray();
  };
  mnuExit.onClick = [this] {
    RemoveFromTray();
    program_.toolkit.endProgram();
  };
  mnuMini.onClick = [this] { mnuMini_Click(); };
  mnuCheatL.onClick = [this] { toggleCheaterList(); };
  mnuStop2.onClick = [this] { Command1_Click(); };
  mnuExit2.onClick = [this] { program_.toolkit.endProgram(); };
}

void Form3::HaltGuard() {
  const bool letCheaterGo = handOffPending();
  // A last look for the host's line after a kick: a stop right after Enter
  // would lose it otherwise.
  if (Timer7.enabled()) PutHostLineBackOnceTaken();
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  Timer3.setEnabled(false);
  Timer4.setEnabled(false);
  Timer5.setEnabled(false);
  InstaGib.setEnabled(false);
  Timer6.setEnabled(false);
  Timer7.setEnabled(false);
  hostLineAfterEnter.reset();
  PutChatLineBack();
  if (letCheaterGo) gamelink::DetachGame(program_.system, PHandTXT.number());
}

void Form3::PutChatLineBack() {
  if (!chatLineBefore_) return;
  const ChatLineCopy copy = *chatLineBefore_;
  chatLineBefore_.reset();
  quellmark::PutChatLineBack(program_.system, PHandTXT.number(), copy);
}

// The game has taken the command once its line no longer holds it: the
// stand-in, like a chat line of any game, empties the line when it submits
// it. Taken and still empty, the line gets the host's text back; taken and
// typed into anew, it keeps what the host typed since. Not yet taken, it is
// left alone.
bool Form3::PutHostLineBackOnceTaken() {
  if (!hostLineAfterEnter) return true;
  const std::optional<ChatLineCopy> now = CopyChatLine(
      program_.system, PHandTXT.number(), gamelink::addressSet(program_.form1.gameVersion()));
  if (now && now->line == commandWritten.line) return false;
  const ChatLineCopy host = *hostLineAfterEnter;
  hostLineAfterEnter.reset();
  if (now && ChatLineEmpty(*now))
    quellmark::PutChatLineBack(program_.system, PHandTXT.number(), host);
  return true;
}

void Form3::Form_Load() {
  TrayData = platform::TrayRecord{};
  iconInTray_ = false;
  keepInTaskbar_ = false;
  chatLineBefore_.reset();
  hostLineAfterEnter.reset();
  unreadableSince.reset();
  unreadableRuns = 0;
  // A locked desktop lets no kick be pressed: the host hears of those once
  // he is back.
  notices.sessionUnknown();
  hearsSession_ = program_.system.registerSessionNotification(handle());
  const Form1& settings = program_.form1;
  if (settings.Check1.ticked()) Timer3.setEnabled(true);
  if (settings.Check19.ticked()) InstaGib.setEnabled(true);
  if (settings.Check22.ticked()) {
    Command3.setCaption("STOP");
    Command3.setAccessKey('S');
    Command3.setTooltip("Stop Quellmark server");
  }
  Timer4.setEnabled(true);
}

void Form3::stopHearingSession() {
  if (hearsSession_) program_.system.unregisterSessionNotification(handle());
  hearsSession_ = false;
}

void Form3::Form_Unload() {
  stopHearingSession();
  RemoveFromTray();
  program_.form5.hide();
  program_.form1.show();
}

void Form3::Form_Resize() {
  if (windowState() == tk::WindowState::Minimized) {
    // Minimized, the window leaves the taskbar: only the tray icon remains.
    if (!keepInTaskbar_) hide();
    return;
  }
  // Restored from the taskbar, where it came back to tell something: as
  // after "Show", the icon goes.
  if (keepInTaskbar_) {
    keepInTaskbar_ = false;
    TrayTimer.setEnabled(false);
    if (iconInTray_) RemoveFromTray();
  }
  // Activated while still minimized (a click on its taskbar button), the
  // window shows what it flashed for once it is restored.
  if (program_.system.foregroundWindow() == handle()) notices.hostTurnedToGuardWindow();
}

void Form3::Form_SessionChange(int event) {
  switch (event) {
    case platform::kWtsSessionLock:
      notices.sessionLocked(true);
      break;
    case platform::kWtsSessionUnlock:
      notices.sessionLocked(false);
      break;
    case platform::kWtsRemoteDisconnect:
    case platform::kWtsConsoleDisconnect:
      notices.sessionConnected(false);
      break;
    case platform::kWtsRemoteConnect:
    case platform::kWtsConsoleConnect:
      notices.sessionConnected(true);
      break;
    default:
      break;
  }
}

void Form3::Command1_Click() {
  Label2.setCaption(kStopping);
  HaltGuard();
  unload();
}

void Form3::Command3_Click() {
  if (program_.form1.Check22.ticked()) {
    Command1_Click();
  } else {
    popupMenu(mnu_2);
  }
}

void Form3::toggleCheaterList() {
  Form5& list = program_.cheaterListWindow();
  if (list.visible()) {
    list.hide();
  } else {
    list.show();
  }
}

}  // namespace quellmark
