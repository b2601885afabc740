#include "tests/e2e/mouse_driver.h"

#include <chrono>
#include <string>

#include "tests/e2e/desktop_driver.h"

namespace e2e {

namespace {

// SendInput's absolute coordinates run from 0 to 65535 across the virtual
// screen, whatever its size and wherever its origin.
LONG absolute(LONG pixel, int origin, int size) {
  if (size <= 1) return 0;
  return static_cast<LONG>((static_cast<long long>(pixel - origin) * 65535) / (size - 1));
}

INPUT mouseEvent(POINT screen, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx =
      absolute(screen.x, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
  input.mi.dy =
      absolute(screen.y, GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_MOVE | flags;
  return input;
}

bool send(POINT screen, std::initializer_list<DWORD> buttonFlags) {
  INPUT events[3]{};
  UINT count = 0;
  events[count++] = mouseEvent(screen, 0);
  for (DWORD flags : buttonFlags) events[count++] = mouseEvent(screen, flags);
  return SendInput(count, events, sizeof(INPUT)) == count;
}

}  // namespace

bool doubleClickMouse(POINT screen) {
  // In one call, so that the two clicks are as close together as a hand
  // makes them, however busy the machine.
  INPUT events[5]{};
  events[0] = mouseEvent(screen, 0);
  for (int i = 1; i < 5; i += 2) {
    events[i] = mouseEvent(screen, MOUSEEVENTF_LEFTDOWN);
    events[i + 1] = mouseEvent(screen, MOUSEEVENTF_LEFTUP);
  }
  return SendInput(5, events, sizeof(INPUT)) == 5;
}

namespace {

struct TipSearch {
  DWORD processId;
  std::string text;
};

BOOL CALLBACK findShownTip(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TipSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  if (_stricmp(className(window).c_str(), "tooltips_class32") != 0) return TRUE;
  search->text = windowText(window);
  return search->text.empty() ? TRUE : FALSE;
}

// Longer than a tooltip's delay to come up (half a second by default).
constexpr std::chrono::milliseconds kTipRetry(2000);

}  // namespace

POINT middleOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool moveMouse(POINT screen) {
  return send(screen, {});
}

bool clickMouse(POINT screen) {
  return send(screen, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
}

bool rightClickMouse(POINT screen) {
  return send(screen, {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP});
}

bool clickMouse(HWND window) {
  return clickMouse(middleOf(window));
}

std::string shownTooltip(DWORD processId) {
  TipSearch search{processId, ""};
  EnumWindows(findShownTip, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

bool hoverShowsTip(HWND window, DWORD processId, const std::string& tip,
                   std::chrono::milliseconds timeout) {
  const POINT middle = middleOf(window);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A tooltip comes up once the pointer rests on a tool after moving onto it:
  // off to the side first, then onto the middle. On a busy machine the tool's
  // program may take the moves late, after its tooltip's delay has run out
  // for another tool: the pointer comes again until the tip shows.
  for (;;) {
    moveMouse({middle.x + 1, middle.y + 1});
    moveMouse(middle);
    if (waitUntil([&] { return shownTooltip(processId) == tip; }, kTipRetry)) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
}

void parkMouse() {
  moveMouse({GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1,
             GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1});
}

}  // namespace e2e
