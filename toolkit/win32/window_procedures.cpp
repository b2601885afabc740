#include <windows.h>

#include <commctrl.h>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/model_calls.h"
#include "toolkit/win32/win32_backend.h"
#include "toolkit/window_names.h"

namespace tk {

using win32::FormWindow;
using win32::InUse;
using win32::rememberCreationParameter;
using win32::Shape;

namespace {

// WM_DPICHANGED, which older headers lack.
constexpr UINT kDpiChanged = 0x02E0;
static_assert(kMouseMoveMessage == WM_MOUSEMOVE);

FormWindow* formWindowOfHandle(HWND window) {
  return reinterpret_cast<FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

}  // namespace

// --- window procedures -------------------------------------------------------

LRESULT CALLBACK Win32Backend::formProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_NCCREATE) {
    rememberCreationParameter(hwnd, lParam);
    if (FormWindow* window = formWindowOfHandle(hwnd)) {
      window->window = hwnd;
      ++window->screen.held.windows;
    }
  }
  FormWindow* window = formWindowOfHandle(hwnd);
  if (window == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    --window->screen.held.windows;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  const InUse busy(*window);
  return window->backend.formMessage(*window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Backend::panelProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_NCCREATE) {
    rememberCreationParameter(hwnd, lParam);
    if (FormWindow* window = formWindowOfHandle(hwnd)) ++window->screen.held.windows;
  }
  FormWindow* window = formWindowOfHandle(hwnd);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted in one go, around the panel's contents
    case WM_PAINT:
      if (window != nullptr && !window->destroying) {
        window->paintPanel(hwnd);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      if (window != nullptr) --window->screen.held.windows;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Every call into the model below happens only while the form is loaded: while
// it is being made or unmade the model's state is not ready for its events.
// After a call into the model nothing more of `window` is used, since the
// call may have unloaded the form.
LRESULT Win32Backend::formMessage(FormWindow& window, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
  Form& form = window.form;
  const bool listening = form.loaded() && !window.destroying;
  if (LRESULT answer = 0; keyboardMessage(window, message, wParam, lParam, answer)) return answer;
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    if (listening) guarded([&form] { form.shellTaskbarCreated(); });
    return 0;
  }
  if (message == win32::kNoteDismissed) {
    if (window.noteDismissed() && listening) guarded([&form] { form.userDismissedNote(); });
    return 0;
  }
  // Sent to every top-level window of the program; the first ending one
  // ends it.
  if (message == WM_QUERYENDSESSION) return sessionMayEnd() ? TRUE : FALSE;
  if (message == WM_ENDSESSION) {
    const bool ending = wParam != FALSE;
    guarded([this, ending] { sessionEnds(ending); });
    return 0;
  }
  if (message == WM_WTSSESSION_CHANGE) {
    const int event = static_cast<int>(wParam);
    if (listening) guarded([&form, event] { form.sessionChanged(event); });
    return 0;
  }
  switch (message) {
    case WM_ERASEBKGND:
      window.eraseBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PRINTCLIENT:
      window.eraseBackground(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (HBRUSH brush = window.controlColours(reinterpret_cast<HDC>(wParam),
                                               reinterpret_cast<HWND>(lParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_COMMAND:
      if (listening) command(window, wParam, lParam);
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == TTN_POP) window.notePopped(*header);
      const int index = window.indexOf(header->hwndFrom);
      if (header->code == NM_CUSTOMDRAW && index >= 0 &&
          window.controls[static_cast<std::size_t>(index)].shape == Shape::PushButton) {
        return window.pushButtonDrawn(lParam);
      }
      break;
    }
    case kDpiChanged:
      // Per-monitor aware, the window moved to a monitor of another resolution.
      window.dpiChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      systemColoursChanged(window, message, wParam, lParam);
      break;
    case WM_CLOSE:
      // The model decides; the window goes only when the form unloads.
      if (listening) guarded([&form] { form.userClose(); });
      return 0;
    case WM_MOUSEMOVE:
      // A tray icon's callback arrives as this message, its event in the low
      // word: passed on as it is, without sign.
      if (listening) {
        guarded([&form, wParam, lParam] {
          form.userMouseMove(LOWORD(lParam), HIWORD(lParam), static_cast<std::uint32_t>(wParam));
        });
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (listening && (position->flags & SWP_SHOWWINDOW) != 0) form.reportVisible(true);
      if (listening && (position->flags & SWP_HIDEWINDOW) != 0) form.reportVisible(false);
      if ((position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        window.windowPlaced();
      }
      break;  // DefWindowProc sends WM_SIZE and WM_MOVE
    }
    case WM_SIZE:
      window.clientResized();
      if (listening) sized(window, wParam);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        window.rememberFocus();
        if (listening) guarded([&form] { form.userDeactivated(); });
      } else if (HIWORD(wParam) == 0) {
        window.restoreFocus();
        if (listening) guarded([&form] { form.userActivated(); });
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window.window, message, wParam, lParam);
}

void Win32Backend::sized(FormWindow& window, WPARAM kind) {
  Form& form = window.form;
  if (kind == SIZE_MINIMIZED) {
    form.reportWindowState(WindowState::Minimized);
  } else if (kind == SIZE_RESTORED) {
    form.reportWindowState(WindowState::Normal);
  } else {
    return;
  }
  guarded([&form] { form.userResized(); });
}

void Win32Backend::command(FormWindow& window, WPARAM wParam, LPARAM lParam) {
  // Menus (and automation posting a menu's command) send no control handle.
  if (lParam == 0) {
    menuCommand(window, LOWORD(wParam));
  } else {
    controlCommand(window, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
  }
}

void Win32Backend::menuCommand(FormWindow& window, int commandId) {
  Form& form = window.form;
  guarded([&form, commandId] { form.userChoseMenuCommand(commandId); });
}

void Win32Backend::controlCommand(FormWindow& window, HWND child, int notification) {
  Control* control = window.liveControl(child);
  if (control == nullptr) return;
  const Shape shape = window.controls[static_cast<std::size_t>(window.indexOf(child))].shape;
  switch (shape) {
    case Shape::PushButton:
      if (notification == BN_CLICKED && control->enabled()) {
        guarded([control] { static_cast<Button*>(control)->click(); });
      }
      break;
    case Shape::CheckBox:
      if (notification == BN_CLICKED) guarded([control] { static_cast<CheckBox*>(control)->userClick(); });
      break;
    case Shape::Radio:
      if (notification == BN_CLICKED) {
        guarded([control] { static_cast<OptionButton*>(control)->userClick(); });
      }
      break;
    case Shape::Combo:
      if (notification == CBN_SELCHANGE) {
        const int index = static_cast<int>(SendMessageA(child, CB_GETCURSEL, 0, 0));
        guarded([control, index] { static_cast<ListControl*>(control)->userSelect(index); });
      }
      break;
    case Shape::List:
      if (notification == LBN_SELCHANGE) {
        const int index = static_cast<int>(SendMessageA(child, LB_GETCURSEL, 0, 0));
        const InUse busy(window);
        guarded([control, index] { static_cast<ListControl*>(control)->userSelect(index); });
        listSelectionChanged(window, window.indexOf(child));
      } else if (notification == LBN_KILLFOCUS) {
        window.hideSelectionTip();
      } else if (notification == LBN_DBLCLK) {
        // The double click is on the entry the list box has selected, however
        // it came to be selected.
        const int index = static_cast<int>(SendMessageA(child, LB_GETCURSEL, 0, 0));
        guarded([control, index] {
          auto* list = static_cast<ListBox*>(control);
          list->reportSelection(index);
          list->userDoubleClick();
        });
      }
      break;
    default:
      break;
  }
}

}  // namespace tk
