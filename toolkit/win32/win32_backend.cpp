#include "toolkit/win32/win32_backend.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/timer.h"
#include "toolkit/win32/form_window.h"

namespace tk {

using win32::FormWindow;
using win32::Shape;

namespace {

// Lets the message reach the window from programs of lower integrity.
// ChangeWindowMessageFilterEx came with Windows 7, so it is looked up rather
// than imported: on Vista the program would not start at all. There the older
// filter, for the whole process, lets the message in.
void allowFromLowerIntegrity(HWND window, UINT message) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  if (user32 == nullptr) return;
  using ForTheWindow = BOOL(WINAPI*)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);
  using ForTheProcess = BOOL(WINAPI*)(UINT, DWORD);
  // Through void (*)(), which any function pointer converts to and back from.
  using AnyFunction = void (*)();
  if (FARPROC found = GetProcAddress(user32, "ChangeWindowMessageFilterEx")) {
    reinterpret_cast<ForTheWindow>(reinterpret_cast<AnyFunction>(found))(window, message,
                                                                         MSGFLT_ALLOW, nullptr);
  } else if (FARPROC older = GetProcAddress(user32, "ChangeWindowMessageFilter")) {
    reinterpret_cast<ForTheProcess>(reinterpret_cast<AnyFunction>(older))(message, MSGFLT_ADD);
  }
}

constexpr const char* kTimerClass = "QuellmarkTimers";
constexpr const char* kOwnerClass = "QuellmarkOwner";
// Sent to the timer window, which nothing else posts to, once per posted task.
constexpr UINT kRunPostedTask = WM_APP + 1;

// The name of the program's file without its folder and extension: the
// title of the box that reports an unexpected error.
std::string programFileName(HINSTANCE instance) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(instance, path, MAX_PATH);
  std::string name(path);
  name = name.substr(name.find_last_of("\\/") + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::int32_t handleNumber(const void* handle) {
  // Window and icon handles are 32-bit values on 64-bit Windows as well.
  return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// Keeps a form's window from being freed while one of its handlers runs.
class InUse {
 public:
  explicit InUse(FormWindow& window) : window_(window) { ++window_.inUse; }
  ~InUse() { --window_.inUse; }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;

 private:
  FormWindow& window_;
};

FormWindow* formWindowOfHandle(HWND window) {
  return reinterpret_cast<FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Keeps the creation parameter with the window, so its procedure can find it.
void rememberCreationParameter(HWND window, LPARAM lParam) {
  const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
}

}  // namespace

template <class Action>
void Win32Backend::guarded(Action&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    showUnexpectedError(error.what());
  } catch (...) {
    showUnexpectedError("unknown failure");
  }
}

Win32Backend::Win32Backend(HINSTANCE instance)
    : screen_(instance), programName_(programFileName(instance)) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
  registerClasses();
  taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
  // Message-only, so that no FindWindow of the program's or anyone else's sees it.
  timerWindow_ = CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 instance, this);
  ownerWindow_ = CreateWindowExA(WS_EX_TOOLWINDOW, kOwnerClass, programName_.c_str(), WS_POPUP,
                                 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

Win32Backend::~Win32Backend() {
  for (auto& window : forms_) window->destroy();
  if (timerWindow_ != nullptr) DestroyWindow(timerWindow_);
  if (ownerWindow_ != nullptr) DestroyWindow(ownerWindow_);
}

void Win32Backend::registerClasses() {
  WNDCLASSEXA form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = formProcedure;
  form.hInstance = screen_.instance();
  form.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  form.lpszClassName = win32::kFormClass;
  RegisterClassExA(&form);

  WNDCLASSEXA panel = form;
  panel.lpfnWndProc = panelProcedure;
  panel.lpszClassName = win32::kPanelClass;
  RegisterClassExA(&panel);

  WNDCLASSEXA timers{};
  timers.cbSize = sizeof timers;
  timers.lpfnWndProc = timerProcedure;
  timers.hInstance = screen_.instance();
  timers.lpszClassName = kTimerClass;
  RegisterClassExA(&timers);

  WNDCLASSEXA owner = timers;
  owner.lpfnWndProc = DefWindowProcA;
  owner.lpszClassName = kOwnerClass;
  RegisterClassExA(&owner);
}

// --- forms -------------------------------------------------------------------

FormWindow* Win32Backend::windowOf(const Form& form) {
  return reinterpret_cast<FormWindow*>(form.native);
}

FormWindow* Win32Backend::formOfWindow(HWND window) const {
  if (window == nullptr) return nullptr;
  for (const auto& form : forms_) {
    if (form->window == window) return form.get();
  }
  return nullptr;
}

HWND Win32Backend::defaultOwner(const Form& form) const {
  return form.design().showInTaskbar ? nullptr : ownerWindow_;
}

void Win32Backend::createForm(Form& form) {
  auto window = std::make_unique<FormWindow>(*this, form, screen_);
  form.native = reinterpret_cast<std::intptr_t>(window.get());
  FormWindow& made = *window;
  forms_.push_back(std::move(window));
  made.create(defaultOwner(form));
  // Run as administrator, the program would not hear a restarted Explorer
  // (of lower integrity) unless the message filter lets its broadcast in.
  if (made.window != nullptr && taskbarCreated_ != 0) {
    allowFromLowerIntegrity(made.window, taskbarCreated_);
  }
}

void Win32Backend::destroyForm(Form& form) {
  FormWindow* window = windowOf(form);
  if (window == nullptr) return;
  form.native = 0;
  // Only the controls still in the form's list exist; the others are gone.
  for (Control* control : form.controls()) control->native = 0;
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [window](const auto& entry) { return entry.get() == window; });
  if (it == forms_.end()) return;
  retired_.push_back(std::move(*it));
  forms_.erase(it);
  window->destroy();
  freeRetiredWindows();
}

void Win32Backend::freeRetiredWindows() {
  // A handler of a form's window may still be running further up the stack
  // (a click that restarted guarding and waits in the new modal loop); its
  // window stays until that handler is done.
  std::erase_if(retired_, [](const auto& window) { return window->inUse == 0; });
}

void Win32Backend::formChanged(Form& form, FormProperty what) {
  FormWindow* window = windowOf(form);
  if (window == nullptr || window->window == nullptr) return;
  if (what == FormProperty::Visible && !form.visible() && form.modal()) {
    endModalDisplay(*window);
    return;
  }
  window->show(what);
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

void Win32Backend::controlChanged(Control& control, Property what) {
  FormWindow* window = windowOf(control.form());
  if (window == nullptr) return;
  const auto& all = control.form().controls();
  const auto it = std::find(all.begin(), all.end(), &control);
  const auto index = static_cast<std::size_t>(it - all.begin());
  if (it == all.end() || index >= window->controls.size() ||
      window->controls[index].control != &control) {
    return;
  }
  window->show(static_cast<int>(index), what);
}

std::int32_t Win32Backend::formHandle(const Form& form) const {
  const FormWindow* window = windowOf(form);
  return window == nullptr ? 0 : handleNumber(window->window);
}

std::int32_t Win32Backend::iconHandle(const Form& form) const {
  const FormWindow* window = windowOf(form);
  // The tray shows icons in the small size; given a larger one, it scales it down.
  return window == nullptr ? 0 : handleNumber(window->smallIcon);
}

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

LRESULT CALLBACK Win32Backend::timerProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  if (message == WM_NCCREATE) rememberCreationParameter(hwnd, lParam);
  auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (message == WM_TIMER && backend != nullptr) {
    backend->fireTimer(wParam);
    return 0;
  }
  if (message == kRunPostedTask && backend != nullptr) {
    backend->runPostedTask();
    return 0;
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
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    if (listening) guarded([&form] { form.shellTaskbarCreated(); });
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
    case WM_CLOSE:
      // The model decides; the window goes only when the form unloads.
      if (listening) guarded([&form] { form.userClose(); });
      return 0;
    case WM_MOUSEMOVE:
      // A tray icon's callback arrives as this message, its event in the low
      // word: passed on as it is, without sign.
      if (listening) {
        guarded([&form, lParam] { form.userMouseMove(LOWORD(lParam), HIWORD(lParam)); });
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (listening && (position->flags & SWP_SHOWWINDOW) != 0) form.reportVisible(true);
      if (listening && (position->flags & SWP_HIDEWINDOW) != 0) form.reportVisible(false);
      break;  // DefWindowProc sends WM_SIZE and WM_MOVE
    }
    case WM_SIZE:
      window.clientResized();
      if (listening) sized(window, wParam);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        window.rememberFocus();
      } else if (HIWORD(wParam) == 0) {
        window.restoreFocus();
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
        guarded([control, index] { static_cast<ListControl*>(control)->userSelect(index); });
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
  if (pressedFormKey(message)) return;
  HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
  if (formOfWindow(root) != nullptr && IsDialogMessageA(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

// Enter and Esc anywhere in a form press its default and cancel buttons,
// also when they are posted to the form itself.
bool Win32Backend::pressedFormKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  const bool enter = message.wParam == VK_RETURN;
  if (!enter && message.wParam != VK_ESCAPE) return false;
  FormWindow* window = message.hwnd == nullptr ? nullptr : formOfWindow(GetAncestor(message.hwnd, GA_ROOT));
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

// --- timers ------------------------------------------------------------------

void Win32Backend::timerChanged(Timer& timer) {
  if (timer.running()) {
    if (timer.native == 0) timer.native = static_cast<std::intptr_t>(nextTimerId_++);
    const auto id = static_cast<UINT_PTR>(timer.native);
    timers_[id] = &timer;
    // Setting an existing timer again starts its countdown afresh.
    SetTimer(timerWindow_, id, static_cast<UINT>(timer.interval()), nullptr);
  } else if (timer.native != 0) {
    const auto id = static_cast<UINT_PTR>(timer.native);
    KillTimer(timerWindow_, id);
    timers_.erase(id);
    timer.native = 0;
  }
}

void Win32Backend::fireTimer(UINT_PTR id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) {
    KillTimer(timerWindow_, id);
    return;
  }
  Timer* timer = it->second;
  guarded([timer] { timer->fire(); });
}

// --- posted tasks ------------------------------------------------------------

void Win32Backend::post(std::function<void()> task) {
  tasks_.push_back(std::move(task));
  PostMessageA(timerWindow_, kRunPostedTask, 0, 0);
}

void Win32Backend::runPostedTask() {
  if (tasks_.empty()) return;
  const std::function<void()> task = std::move(tasks_.front());
  tasks_.pop_front();
  guarded([&task] { task(); });
}

// --- boxes, menus, the end -----------------------------------------------

void Win32Backend::messageBox(const std::string& text, const std::string& title) {
  MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_OK);
}

void Win32Backend::beep() { MessageBeep(MB_OK); }

void Win32Backend::popupMenu(Form& form, Menu& menu) {
  FormWindow* window = windowOf(form);
  if (window == nullptr || window->window == nullptr) return;
  HMENU popup = CreatePopupMenu();
  for (const MenuItem* item : menu.items()) {
    if (item->separator()) {
      AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(item->commandId()),
                  item->caption().c_str());
    }
  }
  HWND owner = window->window;
  // Without the foreground the menu would not close when clicked beside
  // (a menu of a tray icon especially).
  SetForegroundWindow(owner);
  POINT cursor{};
  GetCursorPos(&cursor);
  // The choice arrives as WM_COMMAND, like any menu's.
  TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
  PostMessageA(owner, WM_NULL, 0, 0);
  DestroyMenu(popup);
}

std::int64_t Win32Backend::milliseconds() const {
  return static_cast<std::int64_t>(GetTickCount64());
}

void Win32Backend::exitProcess() { ExitProcess(0); }

void Win32Backend::showUnexpectedError(const std::string& what) {
  messageBox("Unexpected error: " + what, programName_);
}

}  // namespace tk
