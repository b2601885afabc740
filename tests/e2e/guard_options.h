#pragma once
// The settings window's guard options as a host sets them before "Start",
// for the end-to-end tests of the idle server and InstaGib.

#include <string>

#include "tests/e2e/desktop_driver.h"

namespace e2e {

// "InstaGib" sits on the "Server" page, which shows when the window opens.
inline void tickInstaGib(HWND settings) {
  click(checkBox(settings, "InstaGib"));
  settle(std::chrono::milliseconds(100));
}

// Ticks "Idle server" on its page and selects the type by its caption:
// "Quellmark", "Snowman" or "Spectator".
inline void chooseIdleServer(HWND settings, const std::string& type) {
  click(child(settings, "Button", "Idle server"));  // the page selector
  settle(std::chrono::milliseconds(100));
  click(checkBox(settings, "Idle server"));
  settle(std::chrono::milliseconds(100));
  click(child(settings, "Button", type));
  settle(std::chrono::milliseconds(100));
}

// Presses "Start" and returns the guard window, or null when none opened.
inline HWND startGuarding(HWND settings) {
  click(child(settings, "Button", "Start"));
  return waitForWindow("ThunderRT5Form", "Quellmark server", std::chrono::milliseconds(5000));
}

}  // namespace e2e
