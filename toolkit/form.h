#pragma once
// A top-level window of the program. Its controls, timers and menus are members
// of the derived form class; the form keeps a list of them for the back end.
// Loading a form restores every design value; unloading stops its timers and
// destroys its window, but keeps the C++ object, so that a routine of the form
// that is still running when the form unloads can finish safely.
//
// As on Windows, a disabled form takes no input from the user (keys, clicks of
// its close box, mouse moves, menu choices), and a form shown modally is owned
// by the form below it: unloading the owner unloads it first, as destroying a
// window destroys the windows it owns.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/look.h"
#include "toolkit/window_names.h"

namespace tk {

class Backend;
class Control;
class Button;
class Timer;
class Menu;
class HiddenField;

enum class Border { FixedSingle, FixedToolWindow };
enum class StartPosition { CenterScreen, WindowsDefault };
enum class WindowState { Normal, Minimized };
enum class Backdrop { None, Settings, Guard, About, CheaterList, Error };
enum class FormProperty { Caption, Visible, Enabled, WindowState, OuterHeight };

struct FormDesign {
  std::string caption{};
  int clientWidth = 0;   // twips
  int clientHeight = 0;  // twips
  Border border = Border::FixedSingle;
  bool controlBox = true;  // the close box; there are never minimize or maximize boxes
  // A taskbar button of its own while visible, also while a modal display
  // has it owned; otherwise a hidden window owns it and it has none.
  bool showInTaskbar = true;
  StartPosition startPosition = StartPosition::WindowsDefault;
  std::optional<Color> backColor{};
  Backdrop backdrop = Backdrop::None;
  int icon = 1;  // resource id of the window's icon
};

// An owned window has no taskbar button unless it asks for one
// (WS_EX_APPWINDOW): the error window, owned by a guard window hidden in the
// tray, would otherwise flash only its caption, behind the game. A tool window
// stays out of the taskbar.
inline bool keepsTaskbarButtonWhenOwned(const FormDesign& design) {
  return design.showInTaskbar && design.border != Border::FixedToolWindow;
}

class Form {
 public:
  Form(Backend& backend, FormDesign design);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Backend& backend() const { return backend_; }
  const FormDesign& design() const { return design_; }

  // Creates the window (hidden) with the design values and runs Load, unless
  // the form is loaded already.
  void load();
  // Load, then show without modality.
  void show();
  // Load, then show modally over the owner; returns when the form is hidden or
  // unloaded. The owner takes no input meanwhile, and has it back before the
  // form hides, so that the activation returns to the owner.
  void showModal(Form* owner);
  void hide();
  // Runs Unload, stops the timers and destroys the window.
  void unload();

  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  bool modal() const { return !modalDisplays_.empty(); }
  // Modal displays of this form open right now, and forms shown modally over
  // it: one each at most, unless displays nest.
  std::size_t modalDisplays() const { return modalDisplays_.size(); }
  std::size_t ownedForms() const { return owned_.size(); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption);
  WindowState windowState() const { return windowState_; }
  void setWindowState(WindowState state);
  // The height of the whole window, frame and title included, in twips; 0
  // until set, meaning the design's client height decides.
  int outerHeight() const { return outerHeight_; }
  void setOuterHeight(int twips);
  // The height of the client area as the outer height leaves it, in twips.
  // The designs reckon a fixed window's frame and title at 375 twips (25
  // pixels at 96 dpi); the system's own frame may differ a little.
  int clientHeight() const;
  static constexpr int kDesignedFrameHeight = 375;

  // The window handle as a signed 32-bit number; 0 while not loaded.
  std::int32_t handle() const;
  std::int32_t iconHandle() const;

  // Opens the menu at the mouse; a disabled form opens none. Opened by the
  // keyboard (a button's key), the menu comes under the focused control.
  void popupMenu(Menu& menu);
  // Opens the menu at a place on the screen, in pixels.
  void popupMenuAt(Menu& menu, int x, int y);

  // The user's close box; by default the form unloads.
  void userClose();
  // The window came to the front (WM_ACTIVATE, not minimized): the user
  // turned to it.
  void userActivated() {
    if (loaded_ && onActivate) onActivate();
  }
  // The window lost the activation: the user turned elsewhere.
  void userDeactivated() {
    if (loaded_ && onDeactivate) onDeactivate();
  }
  // A note at the control (below the window, from the control's left edge;
  // above it where the screen has no room below), for the user who turned
  // to the window: a tracking balloon with a title and a close button,
  // which needs no mouse to rest anywhere and which screen readers announce
  // as it shows. It takes no focus, and goes when the window loses the
  // activation or hides, or at hideNote.
  void showNote(Control& at, const std::string& title, const std::string& text);
  void hideNote();
  // The user clicked the note or its close button: he has read it.
  void userDismissedNote() {
    if (loaded_ && onNoteDismissed) onNoteDismissed();
  }
  // The back end reports a mouse move over the form, in pixels, and the
  // message's first parameter: the keys held for a mouse's move, the icon's
  // place on the screen for a tray icon's event (NOTIFYICON_VERSION_4).
  void userMouseMove(int x, int y, std::uint32_t firstParameter = 0);
  std::uint32_t mouseMoveParameter() const { return mouseMoveParameter_; }
  // The user chose an item of one of the form's popup menus.
  void userChoseMenuCommand(int commandId);
  void userResized() {
    if (onResize) onResize();
  }
  // The shell's taskbar was made again (Explorer restarted) and has lost
  // every tray icon. No input of the user's: a disabled form hears it too.
  void shellTaskbarCreated() {
    if (loaded_ && onTaskbarCreated) onTaskbarCreated();
  }
  // The session was locked, unlocked, disconnected or connected again
  // (WM_WTSSESSION_CHANGE, for a window registered for it); the event as the
  // system numbers it. No input of the user's either.
  void sessionChanged(int event) {
    if (loaded_ && onSessionChange) onSessionChange(event);
  }
  // The window was shown, hidden, minimized or restored by the system (for
  // example through ShowWindowAsync): the model follows without telling the
  // back end again.
  void reportVisible(bool visible) { visible_ = visible; }
  void reportWindowState(WindowState state) { windowState_ = state; }
  // The control that has the keyboard focus, as the back end reports it;
  // nullptr when none of the form's controls has it.
  Control* focused() const { return focused_; }
  void reportFocus(Control* control) { focused_ = control; }
  // The button Enter presses when no push button has the focus: the one of
  // the default role, unless the back end was told of another (DM_SETDEFID).
  Button* defaultButton() const;
  void reportDefaultButton(Button* button) { defaultButton_ = button; }
  // Enter presses the focused push button, or the default button when no push
  // button has the focus; Esc presses the cancel button, or in a tool window
  // without one does what its close box does.
  void userPressedEnter();
  void userPressedEscape();
  // The keyboard as the dialog manager reads it (see focus_order.h): Tab and
  // Shift+Tab move the focus from tab stop to tab stop; Alt and an access key
  // press the button or box that has it, or focus the control after its
  // label; an arrow selects the next option of the focused option's group;
  // Space presses the focused button or box, or asks a list for details.
  void userPressedTab(bool backward);
  void userPressedAccessKey(char typed);
  void userPressedArrow(bool backward);
  void userPressedSpace();

  std::function<void()> onLoad;
  std::function<void()> onUnload;
  std::function<void()> onCloseBox;
  std::function<void()> onActivate;
  std::function<void()> onDeactivate;
  std::function<void()> onNoteDismissed;
  std::function<void()> onResize;
  std::function<void(int x, int y)> onMouseMove;
  // Mouse-move x values that are no input of the user's but a notice from
  // the shell (a tray icon's callback uses the message): a disabled form
  // hears these too.
  std::vector<int> heardWhileDisabled;
  std::function<void()> onTaskbarCreated;
  std::function<void(int event)> onSessionChange;
  // The form has just been shown; a modal display has not begun its loop yet.
  std::function<void()> onShown;

  const std::vector<Control*>& controls() const { return controls_; }
  const std::vector<Timer*>& timers() const { return timers_; }
  const std::vector<Menu*>& menus() const { return menus_; }

  std::intptr_t native = 0;

 private:
  friend class Control;
  friend class Timer;
  friend class Menu;
  friend class HiddenField;
  void add(Control& control) { controls_.push_back(&control); }
  void add(Timer& timer) { timers_.push_back(&timer); }
  void add(Menu& menu) { menus_.push_back(&menu); }
  void add(HiddenField& field) { fields_.push_back(&field); }
  void remove(Timer& timer);
  void remove(Control& control);
  // Command ids count on across all of the form's menus, so that a choice
  // names one item of one menu.
  int nextCommandId() { return kFirstMenuCommandId + commandCount_++; }
  Button* buttonWithRole(bool wantDefault) const;
  Button* focusedButton() const;
  // A control or the window changed so that the focused control may be out
  // of use: hidden, disabled or out of sight.
  void keepFocusUsable();
  void setVisible(bool visible);
  void giveOwnersTheirInputBack();
  void unloadOwnedForms();

  // One modal display of this form, over its owner.
  struct ModalDisplay {
    Form* owner;
    bool ownerToEnable;  // the owner was enabled before and is not yet again
  };

  Backend& backend_;
  FormDesign design_;
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
  std::vector<Menu*> menus_;
  std::vector<HiddenField*> fields_;
  int commandCount_ = 0;
  bool loaded_ = false;
  bool visible_ = false;
  // Innermost last; a form shown modally again from inside its own display
  // (a restart) nests a second one.
  std::vector<ModalDisplay> modalDisplays_;
  // The forms shown modally over this one right now.
  std::vector<Form*> owned_;
  Control* focused_ = nullptr;
  Button* defaultButton_ = nullptr;
  bool enabled_ = true;
  std::string caption_;
  WindowState windowState_ = WindowState::Normal;
  int outerHeight_ = 0;
  std::uint32_t mouseMoveParameter_ = 0;
};

}  // namespace tk
