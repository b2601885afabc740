#pragma once
// The mouse as a host moves it: real input through SendInput, with absolute
// coordinates in every event (under Wine, SetCursorPos followed by button
// events lands them where the pointer was before), and the tooltips the
// pointer brings up, read from the tooltip window itself.

#include <windows.h>

#include <chrono>
#include <string>

namespace e2e {

// The middle of the window on the screen.
POINT middleOf(HWND window);
// Moves the pointer there; false when the system took no event.
bool moveMouse(POINT screen);
// A left click there: move, press and release, each event at the point.
bool clickMouse(POINT screen);
bool rightClickMouse(POINT screen);
// Two left clicks there, within the system's double-click time.
bool doubleClickMouse(POINT screen);
// A left click at the middle of the window.
bool clickMouse(HWND window);
// The text of a tooltip the process shows now; empty when none shows.
std::string shownTooltip(DWORD processId);
// Rests the pointer on the window's middle until the process shows that
// tooltip; true when it did within the time.
bool hoverShowsTip(HWND window, DWORD processId, const std::string& tip,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
// Takes the pointer off every window of the tests, to the screen's corner,
// so that no tooltip stays up.
void parkMouse();

}  // namespace e2e
