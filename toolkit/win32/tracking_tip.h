#pragma once
// A tracking tooltip: one tool that shows where it is placed, at once and
// for as long as it is meant to, with no mouse resting anywhere. The tip
// beside a list's entry and the note below a window are made of it.

#include <windows.h>

#include <string>

namespace tk::win32 {

// The tip window, owned by the window, with its one tool; nullptr when it
// could not be made. It goes with its owner. The styles are added to the
// tip's own (TTS_BALLOON, TTS_CLOSE).
HWND MakeTrackingTip(HWND owner, HINSTANCE instance, int widthInPixels, DWORD styles = 0);
// Shows the text with its top left corner at the point on the screen.
void ShowTrackingTip(HWND tip, HWND owner, const std::string& text, POINT at);
void HideTrackingTip(HWND tip, HWND owner);

}  // namespace tk::win32
