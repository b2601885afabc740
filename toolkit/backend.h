#pragma once
// What a back end does for the toolkit: real Win32 windows, or the headless
// twin that keeps everything in memory and runs on a virtual clock.

#include <cstdint>
#include <functional>
#include <string>

namespace tk {

class Form;
class Control;
class Timer;
class Menu;
enum class Property;
enum class FormProperty;

class Backend {
 public:
  virtual ~Backend() = default;

  // Creates the form's window and its controls, hidden, from their current state.
  virtual void createForm(Form& form) = 0;
  virtual void destroyForm(Form& form) = 0;
  virtual void formChanged(Form& form, FormProperty what) = 0;
  virtual void controlChanged(Control& control, Property what) = 0;
  virtual std::int32_t formHandle(const Form& form) const = 0;
  // The handle of the form's window icon in the system's small size, as the
  // title bar and the tray show it.
  virtual std::int32_t iconHandle(const Form& form) const = 0;

  // The form is shown already, owned by the owner (which the toolkit has
  // disabled); runs a nested loop until the form is no longer visible.
  virtual void runModal(Form& form, Form* owner) = 0;

  // Starts, restarts or stops the countdown to the timer's current state.
  virtual void timerChanged(Timer& timer) = 0;

  // Runs the task later, from a message loop, as a posted message is: after
  // the event being handled has returned, and with it every modal display
  // that ended inside it. Work that opens windows of its own (a restart) thus
  // starts afresh instead of one level deeper.
  virtual void post(std::function<void()> task) = 0;

  // A message box with the text, the title and an OK button only, no icon.
  virtual void messageBox(const std::string& text, const std::string& title) = 0;
  virtual void beep() = 0;
  virtual void popupMenu(Form& form, Menu& menu) = 0;
  virtual void popupMenuAt(Form& form, Menu& menu, int x, int y) = 0;
  // A tracking tip below the window, at the control's left edge, until hidden or the form loses
  // the activation or hides; one per form, a new text replacing the old.
  virtual void showNote(Form& form, Control& at, const std::string& text) = 0;
  virtual void hideNote(Form& form) = 0;

  // Milliseconds on a clock that only goes forward (the virtual clock in the
  // twin), for spacing out what must not come too often.
  virtual std::int64_t milliseconds() const = 0;

  // Ends the program at once: no window is told and nothing is cleaned up,
  // except what would outlive the program. That is onProgramEnd's work, done
  // first: the shell keeps a tray icon until it is deleted, whoever ends.
  void endProgram() {
    if (onProgramEnd) onProgramEnd();
    exitProcess();
  }
  std::function<void()> onProgramEnd;

  // Windows asks whether the session may end (WM_QUERYENDSESSION): at log-off,
  // at shutdown, and when Restart Manager closes this program alone for an
  // installer or an update. Nothing here holds it up.
  bool sessionMayEnd() const { return true; }
  // The session ends, or this program must close (WM_ENDSESSION with TRUE):
  // "the session can end any time after all applications have returned from
  // processing this message", so the program ends here, cleaning up first,
  // as when the host chose "Exit". False: the ending was called off.
  void sessionEnds(bool ending) {
    if (ending) endProgram();
  }

 protected:
  [[noreturn]] virtual void exitProcess() = 0;
};

}  // namespace tk
