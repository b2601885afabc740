// The guard window's tray icon from the keyboard, as the shell reports it
// with NOTIFYICON_VERSION_4: the icon chosen and activated brings the window
// back, its menu asked for opens at the icon, and the focus goes back to the
// tray when the menu closes.

#include "ui/guard_window.h"
#include "ui/program.h"

namespace quellmark {

namespace {

// The icon's place, in the first parameter of the callback: x in the low
// word, y in the high word, both signed (a monitor left of the main one).
int anchorX(std::uint32_t parameter) {
  return static_cast<std::int16_t>(parameter & 0xFFFF);
}
int anchorY(std::uint32_t parameter) {
  return static_cast<std::int16_t>(parameter >> 16);
}

}  // namespace

bool Form3::trayVersion4Event(int code) {
  const int previous = lastTrayEvent_;
  lastTrayEvent_ = code;
  switch (code) {
    case kTraySelect:
    case kTrayKeySelect:
      trayDoubleClick();
      return true;
    case kTrayContextMenu:
      // After a right click the menu of its 517 has opened (and closed).
      if (previous != kTrayRightButtonUp) trayContextMenu();
      return true;
    default:
      return false;
  }
}

void Form3::trayContextMenu() {
  const std::uint32_t place = mouseMoveParameter();
  popupMenuAt(mnu_1, anchorX(place), anchorY(place));
  // The menu is closed: unless its choice took the icon away, the keyboard
  // goes back to the icon it came from.
  if (loaded() && iconInTray_) program_.system.notifyIcon(platform::kNimSetFocus, TrayData);
}

}  // namespace quellmark
