#include <windows.h>

#include "toolkit/form.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/model_calls.h"
#include "toolkit/win32/win32_backend.h"

namespace tk {

using win32::FormWindow;
using win32::InUse;
using win32::Shape;

// --- message loops -----------------------------------------------------------

int Win32Backend::runMessageLoop() {
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) handle(message);
  return static_cast<int>(message.wParam);
}

void Win32Backend::runModal(Form& form, Form* owner) {
  FormWindow* window = windowOf(form);
  if (window == nullptr || window->window == nullptr) return;
  const FormWindow* ownerWindow = owner == nullptr ? nullptr : windowOf(*owner);
  if (ownerWindow != nullptr) {
    // Owned, the form stays above its owner.
    SetWindowLongPtrA(window->window, GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(ownerWindow->window));
  }
  MSG message{};
  bool quit = false;
  while (form.loaded() && form.visible()) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      break;
    }
    if (got == -1) break;
    handle(message);
  }
  // The loops outside need to see the end too.
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));
  if (FormWindow* still = windowOf(form); still != nullptr && still->window != nullptr) {
    SetWindowLongPtrA(still->window, GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(defaultOwner(form)));
  }
}

void Win32Backend::handle(MSG& message) {
  freeRetiredWindows();
  noteInputDevice(message);
  if (pressedFormKey(message) || pressedNavigationKey(message) || pressedShiftF10(message)) return;
  HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
  // A disabled form takes no keys, also none posted to it: the dialog
  // manager would turn Enter into its default button's click.
  if (formOfWindow(root) != nullptr && IsWindowEnabled(root) && IsDialogMessageA(root, &message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

// Enter and Esc anywhere in a form press its default and cancel buttons,
// also when they are posted to the form itself.
bool Win32Backend::pressedFormKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  const bool enter = message.wParam == VK_RETURN;
  if (!enter && message.wParam != VK_ESCAPE) return false;
  FormWindow* window =
      message.hwnd == nullptr ? nullptr : formOfWindow(GetAncestor(message.hwnd, GA_ROOT));
  if (window == nullptr || !window->form.loaded() || !IsWindowEnabled(window->window)) return false;
  // An open drop-down list takes its own Enter and Esc.
  const int index = window->indexOf(message.hwnd);
  if (index >= 0 && window->controls[static_cast<std::size_t>(index)].shape == Shape::Combo &&
      SendMessageA(message.hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0) {
    return false;
  }
  Form& form = window->form;
  // The key goes to the push button that has the focus, so the model needs to
  // know which one that is.
  form.reportFocus(window->liveControl(GetFocus()));
  const InUse busy(*window);
  guarded([&form, enter] {
    if (enter) {
      form.userPressedEnter();
    } else {
      form.userPressedEscape();
    }
  });
  return true;
}

// As a dialog box ends: hidden without activating another window, then, if it
// was the active one, its owner (which takes input again by now) is.
// Otherwise the system would activate whatever window lies below, which need
// not be the owner.
void Win32Backend::endModalDisplay(FormWindow& window) {
  const bool wasActive = GetActiveWindow() == window.window;
  HWND owner = GetWindow(window.window, GW_OWNER);
  SetWindowPos(window.window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  if (wasActive && owner != nullptr && owner != ownerWindow_) SetForegroundWindow(owner);
}

}  // namespace tk
