#include "toolkit/note_place.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/tip_width.h"
#include "toolkit/win32/tracking_tip.h"
#include "toolkit/win32/win32_backend.h"

// After windows.h, which the headers above include.
#include <commctrl.h>

namespace tk::win32 {

namespace {

constexpr UINT_PTR kNoteSubclass = 1;

// A click anywhere on the note, its close button included, is the user's
// "read": the owner hears of it from its queue, after the click is done.
LRESULT CALLBACK noteProcedure(HWND tip, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR owner) {
  // A click reads the note, it does not turn to it: the window it belongs to
  // keeps the activation, and the note with it. (Wine's tip would take it.)
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (message == WM_LBUTTONUP) PostMessageA(reinterpret_cast<HWND>(owner), kNoteDismissed, 0, 0);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(tip, noteProcedure, kNoteSubclass);
  return DefSubclassProc(tip, message, wParam, lParam);
}

ScreenRect screenRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

// --- a note for the user who turned to the window --------------------------

// A tracking balloon shows at once and stays, with no mouse resting
// anywhere; it is a popup that takes no activation, so the focus stays where
// it is. Its title and close button say it is a message that stays until
// read, as the system's own in-place messages do.
void FormWindow::showNote(const Control& at, const std::string& title, const std::string& text) {
  const ControlWindow* entry = nullptr;
  for (const ControlWindow& candidate : controls) {
    if (candidate.control == &at) entry = &candidate;
  }
  if (entry == nullptr || entry->window == nullptr || text.empty()) return;
  if (noteTip == nullptr) {
    noteTip = MakeTrackingTip(window, screen.instance(), TipWidthAt(dpi), TTS_BALLOON | TTS_CLOSE);
    if (noteTip == nullptr) return;
    SetWindowSubclass(noteTip, noteProcedure, kNoteSubclass, reinterpret_cast<DWORD_PTR>(window));
  }
  SendMessageA(noteTip, TTM_SETTITLEA, TTI_INFO, reinterpret_cast<LPARAM>(title.c_str()));
  RECT place{};
  RECT frame{};
  GetWindowRect(entry->window, &place);
  GetWindowRect(window, &frame);
  ShowTrackingTip(noteTip, window, text, POINT{place.left, frame.bottom});
  noteAt = entry->window;
  noteUp = true;
  // Its text is its name: a reader announces the note as it does the
  // status's changes. (Windows also tells a tip's showing by itself; Wine
  // tells nothing.)
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, noteTip, OBJID_CLIENT, CHILDID_SELF);
  placeNote();
}

void FormWindow::windowPlaced() {
  if (noteUp && noteTip != nullptr && !IsIconic(window)) placeNote();
}

// Placed by hand: Windows leaves a tracking tip where it is told, off the
// screen if so, and the position's message carries only 16 bits of each
// coordinate.
void FormWindow::placeNote() {
  RECT place{};
  RECT frame{};
  GetWindowRect(noteAt, &place);
  GetWindowRect(window, &frame);
  RECT tip{};
  GetWindowRect(noteTip, &tip);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const ScreenPoint corner = NotePlace(screenRect(frame), place.left, tip.right - tip.left,
                                       tip.bottom - tip.top, screenRect(monitor.rcWork));
  SetWindowPos(noteTip, HWND_TOPMOST, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void FormWindow::hideNote() {
  if (noteTip == nullptr) return;
  noteUp = false;
  hidingNote = true;
  HideTrackingTip(noteTip, window);
  hidingNote = false;
}

bool FormWindow::noteDismissed() {
  if (!noteUp) return false;
  hideNote();
  return true;
}

void FormWindow::notePopped(const NMHDR& header) {
  if (header.hwndFrom != noteTip || noteTip == nullptr || hidingNote || !noteUp) return;
  PostMessageA(window, kNoteDismissed, 0, 0);
}

}  // namespace tk::win32

namespace tk {

void Win32Backend::showNote(Form& form, Control& at, const std::string& title,
                            const std::string& text) {
  if (win32::FormWindow* window = windowOf(form)) window->showNote(at, title, text);
}

void Win32Backend::hideNote(Form& form) {
  if (win32::FormWindow* window = windowOf(form)) window->hideNote();
}

int Win32Backend::minuteOfDay() const {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now.wHour * 60 + now.wMinute;
}

}  // namespace tk
