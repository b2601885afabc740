#pragma once
// The tool's tip on screen, read across processes: a tracking tip shows
// without the mouse, beside a list's entry or at a window's status.

#include <windows.h>

#include <string>

#include "tests/e2e/desktop_driver.h"

namespace e2e {

namespace shown_tip_detail {
struct TipSearch {
  DWORD process;
  std::string text;
  HWND window = nullptr;
};
inline BOOL CALLBACK findShownTip(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TipSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->process && className(window) == "tooltips_class32" && isVisible(window)) {
    search->text = windowText(window);
    search->window = window;
    return FALSE;
  }
  return TRUE;
}
}  // namespace shown_tip_detail

// The text of the tool's tip on screen; empty when none shows.
inline std::string shownTip(DWORD process) {
  shown_tip_detail::TipSearch search{process, ""};
  EnumWindows(shown_tip_detail::findShownTip, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// The tool's tip window on screen; null when none shows.
inline HWND shownTipWindow(DWORD process) {
  shown_tip_detail::TipSearch search{process, ""};
  EnumWindows(shown_tip_detail::findShownTip, reinterpret_cast<LPARAM>(&search));
  return search.window;
}

}  // namespace e2e
