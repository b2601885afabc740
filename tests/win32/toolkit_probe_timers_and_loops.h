#pragma once
// The toolkit probe's checks of timers and modal loops.

#include <windows.h>

#include <string>

namespace probe {

// A running timer set to another interval ticks at that one alone.
void checkTimerChange(HWND form);
// WM_QUIT taken by a modal window's loop is handed on to the loops outside it.
void checkQuitInModal(const std::string& demo);

}  // namespace probe
