// The guard window's tray icon: hiding in the tray, the icon's events, and
// the icon kept there while Explorer comes and goes.

#include <iterator>

#include "ui/guard_window.h"
#include "ui/program.h"
#include "ui/tray_data.h"

namespace quellmark {

void Form3::RemoveFromTray() {
  program_.system.notifyIcon(platform::kNimDelete, TrayData);
  iconInTray_ = false;
  TrayTimer.setEnabled(false);
}

// The icon is in the tray only when the shell said so: while Explorer is not
// ready it is tried again every second, the window hidden meanwhile.
void Form3::addToTray() {
  iconInTray_ = program_.system.notifyIcon(platform::kNimAdd, TrayData);
  if (iconInTray_) {
    TrayTimer.setEnabled(false);
    return;
  }
  if (!TrayTimer.enabled()) {
    trayAddTriesLeft_ = kTrayAddTries;
    TrayTimer.setEnabled(true);
  }
}

void Form3::TrayTimer_Timer() {
  if (visible() || trayAddTriesLeft_ <= 0) {
    TrayTimer.setEnabled(false);
    return;
  }
  --trayAddTriesLeft_;
  addToTray();
  if (!iconInTray_ && trayAddTriesLeft_ == 0) showMinimizedInTaskbar();
}

void Form3::showMinimizedInTaskbar() {
  TrayTimer.setEnabled(false);
  keepInTaskbar_ = true;
  program_.system.showWindowAsync(handle(), platform::kSwShowMinNoActive);
}

// Explorer started again with an empty tray: the icon goes back as it was.
void Form3::Form_TaskbarCreated() {
  if (iconInTray_ || TrayTimer.enabled()) addToTray();
}

void Form3::mnuMini_Click() {
  TrayData = MakeTrayData(handle(), kTrayIconId, kTrayFlags, kTrayCallbackMessage, iconHandle(),
                          std::string("Quellmark Server") + '\0');
  keepInTaskbar_ = false;
  addToTray();
  setWindowState(tk::WindowState::Minimized);
}

void Form3::mnuRestore_Click() {
  program_.system.showWindowAsync(handle(), platform::kSwRestore);
  program_.system.setForegroundWindow(handle());
  RemoveFromTray();
}

namespace {

// What each of the icon's events does; every other code is ignored.
struct TrayEvent {
  int code;
  void (Form3::*action)();
};

}  // namespace

void Form3::Form_MouseMove(int x) {
  // Only the icon's callbacks carry an event as x; over a window wider than
  // 515 pixels (at a high resolution) an ordinary mouse move reaches that far.
  if (!iconInTray_) return;
  if (trayVersion4Event(x)) return;
  static constexpr TrayEvent kTrayEvents[] = {
      {kTrayDoubleClick, &Form3::trayDoubleClick},
      {kTrayRightButtonUp, &Form3::trayRightButtonUp},
      {kTrayBalloonClick, &Form3::trayBalloonClick},
  };
  for (const TrayEvent& event : kTrayEvents) {
    if (event.code == x) return (this->*event.action)();
  }
}

void Form3::trayDoubleClick() {
  program_.system.showWindowAsync(handle(), platform::kSwRestore);
  program_.system.setForegroundWindow(handle());
  program_.system.bringWindowToTop(handle());
  RemoveFromTray();
}

void Form3::trayRightButtonUp() {
  popupMenu(mnu_1);
}

// A click on a balloon leads to what it told of: the error window when it
// is open, this window for a cheater not kicked.
void Form3::trayBalloonClick() {
  const platform::Handle about = notices.balloonAbout();
  if (about != 0 && about == program_.form4.handle()) {
    program_.system.setForegroundWindow(about);
    program_.system.bringWindowToTop(about);
    return;
  }
  trayDoubleClick();
}

}  // namespace quellmark
