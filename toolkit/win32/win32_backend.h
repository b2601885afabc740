#pragma once
// The toolkit on real Windows. Every form is a top-level window of class
// "ThunderRT5Form" (the program finds its own windows by that class and their
// captions) with standard controls as its direct children; timers run on one
// hidden message-only window. What the user does is handed to the model
// through its user methods; an exception that escapes the model is shown in a
// message box rather than ending the program.
//
// Where its parts are, one concern to a file:
//   win32_backend.cpp      the window classes; forms made, changed and unmade;
//                          handles, message boxes, the clock, the program's end
//   window_procedures.cpp  the forms' and panels' window procedures, commands
//   message_loops.cpp      the message loops, modal display, the forms' keys
//   keyboard_messages.cpp  the dialog manager's messages, Tab and arrow keys,
//                          which device the user's input came from
//   popup_menus.cpp        popup menus
//   timers_and_tasks.cpp   timers and posted tasks, on the hidden timer window
//   system_colours.cpp     the system's colours changed, high contrast
//   model_calls.h          calls into the model, whose exceptions are shown

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/win32/screen.h"

namespace tk {

namespace win32 {
struct FormWindow;
}

class Win32Backend final : public Backend {
 public:
  explicit Win32Backend(HINSTANCE instance = GetModuleHandleA(nullptr));
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  // Handles messages until WM_QUIT and returns its exit code; the program
  // normally ends through endProgram() before that.
  int runMessageLoop();

  // What the back end holds now of windows, brushes, bitmaps and fonts.
  const win32::HeldObjects& held() const { return screen_.held; }

  void createForm(Form& form) override;
  void destroyForm(Form& form) override;
  void formChanged(Form& form, FormProperty what) override;
  void controlChanged(Control& control, Property what) override;
  std::int32_t formHandle(const Form& form) const override;
  std::int32_t iconHandle(const Form& form) const override;
  void runModal(Form& form, Form* owner) override;
  void timerChanged(Timer& timer) override;
  void post(std::function<void()> task) override;
  void messageBox(const std::string& text, const std::string& title) override;
  void beep() override;
  void popupMenu(Form& form, Menu& menu) override;
  void popupMenuAt(Form& form, Menu& menu, int x, int y) override;
  void showNote(Form& form, Control& at, const std::string& title,
                const std::string& text) override;
  void hideNote(Form& form) override;
  std::int64_t milliseconds() const override;
  int minuteOfDay() const override;

 private:
  [[noreturn]] void exitProcess() override;
  static LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK panelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK timerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  void registerClasses();
  LRESULT formMessage(win32::FormWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
  void command(win32::FormWindow& window, WPARAM wParam, LPARAM lParam);
  void controlCommand(win32::FormWindow& window, HWND child, int notification);
  void menuCommand(win32::FormWindow& window, int commandId);
  void sized(win32::FormWindow& window, WPARAM kind);
  void fireTimer(UINT_PTR id);
  // The form takes the system's new colours, or high contrast's coming or
  // going: every top-level window hears the system's broadcast.
  void systemColoursChanged(win32::FormWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
  void trackMenu(win32::FormWindow& window, Menu& menu, POINT at, UINT alignment);
  void runPostedTask();

  // One message of a message loop, with the forms' keys and Tab navigation.
  void handle(MSG& message);
  bool pressedFormKey(const MSG& message);
  bool pressedNavigationKey(const MSG& message);
  bool pressedShiftF10(const MSG& message);
  void noteInputDevice(const MSG& message);
  void listSelectionChanged(win32::FormWindow& window, int index);
  // WM_NEXTDLGCTL, DM_GETDEFID, DM_SETDEFID and a list's context menu; false
  // when the message is none of these.
  bool keyboardMessage(win32::FormWindow& window, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& answer);
  bool askedForDetails(win32::FormWindow& window, HWND child);
  win32::FormWindow* formOfWindow(HWND window) const;
  static win32::FormWindow* windowOf(const Form& form);
  HWND defaultOwner(const Form& form) const;
  void freeRetiredWindows();
  void endModalDisplay(win32::FormWindow& window);

  // Runs a call into the model; what it throws is shown, not propagated.
  template <class Action>
  void guarded(Action&& action);
  void showUnexpectedError(const std::string& what);

  win32::Screen screen_;
  std::string programName_;
  // Explorer's broadcast when its taskbar is made again.
  UINT taskbarCreated_ = 0;
  HWND timerWindow_ = nullptr;
  // The hidden owner of the forms that stay out of the taskbar.
  HWND ownerWindow_ = nullptr;
  std::map<UINT_PTR, Timer*> timers_;
  // Posted tasks, one message on the timer window for each.
  std::deque<std::function<void()>> tasks_;
  UINT_PTR nextTimerId_ = 1;
  std::vector<std::unique_ptr<win32::FormWindow>> forms_;
  // The last key or button of the user's came from the keyboard: a list's
  // selection was then made with it.
  bool lastInputByKeyboard_ = false;
  // Shift+F10 went down in a form and was answered there: its release is
  // kept from the system too.
  bool shiftF10Held_ = false;
  // Forms whose windows are gone; freed once no handler of theirs runs.
  std::vector<std::unique_ptr<win32::FormWindow>> retired_;
};

}  // namespace tk
