#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/access_keys.h"
#include "toolkit/backend.h"
#include "toolkit/controls.h"
#include "toolkit/focus_order.h"
#include "toolkit/hidden_field.h"
#include "toolkit/menu.h"
#include "toolkit/timer.h"

namespace tk {

Form::Form(Backend& backend, FormDesign design)
    : backend_(backend), design_(std::move(design)), caption_(design_.caption) {}

Form::~Form() {
  if (loaded_) {
    loaded_ = false;
    backend_.destroyForm(*this);
  }
}

void Form::remove(Timer& timer) { std::erase(timers_, &timer); }
void Form::remove(Control& control) {
  std::erase(controls_, &control);
  if (focused_ == &control) focused_ = nullptr;
  if (defaultButton_ == &control) defaultButton_ = nullptr;
}

void Form::load() {
  if (loaded_) return;
  caption_ = design_.caption;
  windowState_ = WindowState::Normal;
  outerHeight_ = 0;
  enabled_ = true;
  visible_ = false;
  focused_ = nullptr;
  defaultButton_ = nullptr;
  for (Control* control : controls_) control->restoreDesign();
  for (HiddenField* field : fields_) field->restoreDesign();
  for (Timer* timer : timers_) timer->restoreDesign();
  backend_.createForm(*this);
  loaded_ = true;
  for (Timer* timer : timers_) backend_.timerChanged(*timer);
  if (onLoad) onLoad();
}

void Form::setVisible(bool visible) {
  if (visible_ == visible) return;
  // Hidden, a modal form ends its display: its owner must take input before
  // the form goes, or the system hands the activation to another program.
  if (!visible) giveOwnersTheirInputBack();
  visible_ = visible;
  // Shown the first time, the focus starts where a dialog box starts it.
  if (visible_ && focused_ == nullptr) focused_ = firstFocus(*this);
  backend_.formChanged(*this, FormProperty::Visible);
  if (visible_ && onShown) onShown();
}

void Form::giveOwnersTheirInputBack() {
  for (ModalDisplay& display : modalDisplays_) {
    if (!display.ownerToEnable) continue;
    display.ownerToEnable = false;
    display.owner->setEnabled(true);
  }
}

void Form::show() {
  load();
  if (!loaded_) return;  // Load unloaded the form again
  setVisible(true);
}

void Form::showModal(Form* owner) {
  load();
  if (!loaded_) return;
  // A form unloaded and shown again while its earlier modal display is still
  // on the stack (a restart from inside it) nests a display of its own.
  modalDisplays_.push_back({owner, owner != nullptr && owner->enabled()});
  if (owner != nullptr) {
    owner->setEnabled(false);
    owner->owned_.push_back(this);
  }
  setVisible(true);
  backend_.runModal(*this, owner);
  if (owner != nullptr) {
    const auto mine = std::find(owner->owned_.rbegin(), owner->owned_.rend(), this);
    if (mine != owner->owned_.rend()) owner->owned_.erase(std::next(mine).base());
  }
  // Ended some other way than by hiding (the program quits): the owner
  // still gets its input back.
  const ModalDisplay mine = modalDisplays_.back();
  modalDisplays_.pop_back();
  if (mine.ownerToEnable) mine.owner->setEnabled(true);
}

void Form::hide() {
  if (loaded_) setVisible(false);
}

void Form::unload() {
  if (!loaded_) return;
  unloadOwnedForms();
  if (onUnload) onUnload();
  if (!loaded_) return;  // Unload's own work unloaded it already
  setVisible(false);
  loaded_ = false;
  for (Timer* timer : timers_) backend_.timerChanged(*timer);
  backend_.destroyForm(*this);
}

void Form::unloadOwnedForms() {
  // Copied: each unload ends a display, which takes its form off the list.
  const std::vector<Form*> owned = owned_;
  for (Form* form : owned) form->unload();
}

void Form::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (loaded_) backend_.formChanged(*this, FormProperty::Enabled);
}

void Form::setCaption(const std::string& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  if (loaded_) backend_.formChanged(*this, FormProperty::Caption);
}

void Form::setWindowState(WindowState state) {
  if (windowState_ == state) return;
  windowState_ = state;
  if (loaded_) backend_.formChanged(*this, FormProperty::WindowState);
}

void Form::setOuterHeight(int twips) {
  outerHeight_ = twips;
  if (loaded_) backend_.formChanged(*this, FormProperty::OuterHeight);
  keepFocusUsable();
}

void Form::keepFocusUsable() {
  if (focused_ == nullptr) return;
  if (focused_->enabled() && focused_->shownInForm() && inView(*focused_)) return;
  focused_ = focusAfterLosing(*this, focused_);
}

int Form::clientHeight() const {
  return outerHeight_ > 0 ? outerHeight_ - kDesignedFrameHeight : design_.clientHeight;
}

std::int32_t Form::handle() const { return loaded_ ? backend_.formHandle(*this) : 0; }
std::int32_t Form::iconHandle() const { return loaded_ ? backend_.iconHandle(*this) : 0; }

void Form::popupMenu(Menu& menu) {
  if (loaded_ && enabled_) backend_.popupMenu(*this, menu);
}

void Form::popupMenuAt(Menu& menu, int x, int y) {
  if (loaded_ && enabled_) backend_.popupMenuAt(*this, menu, x, y);
}

void Form::userClose() {
  if (!enabled_) return;
  if (onCloseBox) {
    onCloseBox();
  } else {
    unload();
  }
}

void Form::showNote(Control& at, const std::string& title, const std::string& text) {
  if (loaded_ && visible_) backend_.showNote(*this, at, title, text);
}

void Form::hideNote() {
  if (loaded_) backend_.hideNote(*this);
}

void Form::userMouseMove(int x, int y, std::uint32_t firstParameter) {
  const bool notice = std::find(heardWhileDisabled.begin(), heardWhileDisabled.end(), x) !=
                      heardWhileDisabled.end();
  if (!enabled_ && !notice) return;
  mouseMoveParameter_ = firstParameter;
  if (onMouseMove) onMouseMove(x, y);
}

void Form::userChoseMenuCommand(int commandId) {
  if (!enabled_) return;
  for (Menu* menu : menus_) {
    if (MenuItem* item = menu->itemByCommand(commandId)) {
      item->click();
      return;
    }
  }
}

Button* Form::buttonWithRole(bool wantDefault) const {
  for (Control* control : controls_) {
    if (control->kind() != Kind::Button) continue;
    auto* button = static_cast<Button*>(control);
    const Role role = button->role();
    const bool isDefault = role == Role::Default || role == Role::DefaultAndCancel;
    const bool isCancel = role == Role::Cancel || role == Role::DefaultAndCancel;
    if (wantDefault ? isDefault : isCancel) return button;
  }
  return nullptr;
}

Button* Form::defaultButton() const {
  return defaultButton_ != nullptr ? defaultButton_ : buttonWithRole(true);
}

Button* Form::focusedButton() const {
  if (focused_ == nullptr || focused_->kind() != Kind::Button) return nullptr;
  // A disabled or hidden control has lost the focus.
  if (!focused_->enabled() || !focused_->shownInForm()) return nullptr;
  return static_cast<Button*>(focused_);
}

void Form::userPressedEnter() {
  if (!enabled_) return;
  Button* button = focusedButton();
  if (button == nullptr) button = defaultButton();
  if (button != nullptr && button->enabled()) button->click();
}

void Form::userPressedEscape() {
  if (!enabled_) return;
  Button* button = buttonWithRole(false);
  // A tool window, a small window kept beside the work, has no cancel
  // button: Esc puts it away as its close box does.
  if (button == nullptr && design_.border == Border::FixedToolWindow && design_.controlBox) {
    userClose();
    return;
  }
  if (button != nullptr && button->enabled()) button->click();
}

void Form::userPressedTab(bool backward) {
  if (!enabled_) return;
  if (Control* next = nextTabStop(*this, focused_, backward)) focused_ = next;
}

namespace {

// What Space, or a button's or box's own access key, does to it.
void press(Control& control) {
  switch (control.kind()) {
    case Kind::Button:
      static_cast<Button&>(control).click();
      break;
    case Kind::CheckBox:
      static_cast<CheckBox&>(control).userClick();
      break;
    case Kind::OptionButton:
      static_cast<OptionButton&>(control).userClick();
      break;
    case Kind::ListBox:
      static_cast<ListBox&>(control).userAskedForDetails();
      break;
    default:
      break;
  }
}

}  // namespace

void Form::userPressedAccessKey(char typed) {
  if (!enabled_) return;
  Control* target = accessKeyTarget(*this, typed);
  if (target == nullptr) return;
  focused_ = target;
  // A label's key only moves the focus to the control it names.
  if (target->accessKey() != 0 && sameAccessKey(typed, target->accessKey())) press(*target);
}

void Form::userPressedArrow(bool backward) {
  if (!enabled_ || focused_ == nullptr || focused_->kind() != Kind::OptionButton) return;
  OptionButton& next = nextInGroup(*static_cast<OptionButton*>(focused_), backward);
  focused_ = &next;
  if (!next.selected()) next.userClick();
}

void Form::userPressedSpace() {
  if (!enabled_ || focused_ == nullptr || !focused_->enabled() || !focused_->shownInForm()) return;
  press(*focused_);
}

}  // namespace tk
