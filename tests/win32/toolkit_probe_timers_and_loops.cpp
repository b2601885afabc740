// The toolkit probe's checks of timers and modal loops: a running timer
// given a new interval, and WM_QUIT taken by a modal window's loop.

#include "tests/win32/toolkit_probe_timers_and_loops.h"

#include "tests/win32/probe_driver.h"
#include "toolkit/window_names.h"

namespace probe {

// A running timer set to another interval ticks at that one alone: the
// system's timer of the old interval is gone with it.
void checkTimerChange(HWND form) {
  click(childWithText(form, "Button", "Slower"));
  check(waitUntil([&] { return lastText(form).rfind("Last: slower at ", 0) == 0; }),
        "the timer is set to tick once a minute");
  const int ticksBefore = ticksOf(form);
  // At its old pace of two a second it would tick four times meanwhile.
  settle(2000);
  check(ticksOf(form) == ticksBefore, "and ticks no more at its old pace (" +
                                          std::to_string(ticksBefore) + " ticks, then " +
                                          std::to_string(ticksOf(form)) + ")");
}

// WM_QUIT taken by a modal window's loop is handed on to the loops outside
// it, so that the program ends.
void checkQuitInModal(const std::string& demo) {
  PROCESS_INFORMATION process{};
  if (!startDemo(demo, process)) {
    ++failures;
    return;
  }
  HWND form = nullptr;
  HWND modal = nullptr;
  const bool opened =
      waitUntil([&] { return (form = FindWindowA(tk::kFormClass, "Toolkit Demo")) != nullptr; },
                15000) &&
      waitUntil([&] { return childWithText(form, "Button", "Modal...") != nullptr; }) &&
      (click(childWithText(form, "Button", "Modal...")), true) && waitUntil([&] {
        return (modal = FindWindowA(tk::kFormClass, "Demo Modal")) != nullptr &&
               IsWindowVisible(modal) && !IsWindowEnabled(form);
      });
  check(opened, "a second demo opens its modal window");
  if (opened) {
    PostThreadMessageA(GetWindowThreadProcessId(modal, nullptr), WM_QUIT, 0, 0);
    check(WaitForSingleObject(process.hProcess, 5000) == WAIT_OBJECT_0,
          "WM_QUIT while the modal window is open ends the demo");
  }
  TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

}  // namespace probe
