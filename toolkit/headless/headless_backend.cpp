#include "toolkit/headless/headless_backend.h"

#include <algorithm>

#include "common/runtime_error.h"
#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/stacking_order.h"
#include "toolkit/timer.h"
#include "toolkit/window_names.h"

namespace tk {

namespace {
using platform::kSwRestore;
using platform::kSwShowMinNoActive;
constexpr platform::Handle kHiddenOwner = 0x7FFF0000;

// SetTimer raises a shorter interval to USER_TIMER_MINIMUM, so no timer fires
// twice in the same instant, even one whose interval is 0.
constexpr std::int64_t kShortestCountdown = 10;

std::int64_t countdownOf(const Timer& timer) {
  return std::max<std::int64_t>(timer.interval(), kShortestCountdown);
}

// MulDiv(twips, dpi, 1440): to the nearest pixel, a half away from zero.
int pixelsAt(int twips, int dpi) {
  constexpr std::int64_t kTwipsPerInch = 1440;
  const std::int64_t product = std::int64_t{twips} * dpi;
  const std::int64_t half = product < 0 ? -kTwipsPerInch / 2 : kTwipsPerInch / 2;
  return static_cast<int>((product + half) / kTwipsPerInch);
}
}  // namespace

HeadlessBackend::HeadlessBackend(platform::FakeSystem& system) : system_(system) {
  system_.onShowWindow = [this](platform::Handle window, int command) {
    systemShowedWindow(window, command);
  };
  // Sent, as the message is, to the window's queue: it arrives after the
  // event being handled.
  system_.onSessionChange = [this](platform::Handle window, int event) {
    tasks_.push_back([this, window, event] {
      if (Form* form = formOfWindow(window)) form->sessionChanged(event);
    });
  };
  system_.onForegroundChange = [this](platform::Handle from, platform::Handle to) {
    foregroundChanged(from, to);
  };
}

// WM_ACTIVATE, sent as the foreground moves: the note of the window that
// lost it goes at once; the window that took it hears of it after the event
// being handled, and not while minimized.
void HeadlessBackend::foregroundChanged(platform::Handle from, platform::Handle to) {
  if (Form* left = formOfWindow(from)) {
    notes_.erase(left);
    left->userDeactivated();
  }
  if (formOfWindow(to) == nullptr) return;
  tasks_.push_back([this, to] {
    Form* form = formOfWindow(to);
    if (form != nullptr && system_.foregroundWindow() == to &&
        form->windowState() != WindowState::Minimized) {
      form->userActivated();
    }
  });
}

std::optional<ShownNote> HeadlessBackend::noteOf(const Form& form) const {
  auto it = notes_.find(&form);
  if (it == notes_.end()) return std::nullopt;
  return it->second;
}

void HeadlessBackend::showNote(Form& form, Control& at, const std::string& title,
                               const std::string& text) {
  notes_[&form] = {at.name(), title, text};
}

void HeadlessBackend::clickNote(Form& form) {
  if (notes_.erase(&form) == 0) return;
  form.userDismissedNote();
}

void HeadlessBackend::advance(std::int64_t ms) {
  const std::int64_t until = now_ + ms;
  const Form* loop = modalStack_.empty() ? nullptr : modalStack_.back();
  for (;;) {
    if (!runPostedTasks(loop)) return;
    Timer* timer = nextDue(until);
    if (timer == nullptr) break;
    Schedule& slot = schedule_.at(timer);
    now_ = std::max(now_, slot.due);
    // A periodic timer counts its next interval from this tick.
    slot.due = now_ + countdownOf(*timer);
    slot.order = armed_++;
    timer->fire();
    if (ended_) return;
  }
  now_ = std::max(now_, until);
}

// False when the loop has ended (its form hidden, or the program over).
bool HeadlessBackend::runPostedTasks(const Form* loop) {
  while (!loopEnded(loop) && !tasks_.empty()) {
    const std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
    if (ended_) return false;
  }
  return !loopEnded(loop);
}

bool HeadlessBackend::loopEnded(const Form* loop) {
  return loop != nullptr && !(loop->loaded() && loop->visible());
}

Timer* HeadlessBackend::nextDue(std::int64_t until) const {
  Timer* next = nullptr;
  const Schedule* best = nullptr;
  for (const auto& [timer, slot] : schedule_) {
    if (slot.due > until) continue;
    if (best == nullptr || slot.due < best->due ||
        (slot.due == best->due && slot.order < best->order)) {
      next = timer;
      best = &slot;
    }
  }
  return next;
}

std::int64_t HeadlessBackend::dueTime(const Timer& timer) const {
  auto it = schedule_.find(const_cast<Timer*>(&timer));
  return it == schedule_.end() ? -1 : it->second.due;
}

void HeadlessBackend::timerChanged(Timer& timer) {
  if (timer.running()) {
    schedule_[&timer] = {now_ + countdownOf(timer), armed_++};
  } else {
    schedule_.erase(&timer);
  }
}

void HeadlessBackend::broadcastTaskbarCreated() {
  // Copied: a form's handler may load or unload forms.
  std::vector<Form*> forms;
  for (const auto& [form, window] : windows_) forms.push_back(const_cast<Form*>(form));
  for (Form* form : forms) {
    if (windows_.count(form) != 0) form->shellTaskbarCreated();
  }
}

void HeadlessBackend::createForm(Form& form) {
  const FormDesign& design = form.design();
  const platform::Handle window =
      system_.addWindow({.className = kFormClass,
                         .caption = form.caption(),
                         .processId = platform::FakeSystem::kOwnProcessId,
                         .visible = false,
                         .owner = defaultOwner(form),
                         .appWindow = keepsTaskbarButtonWhenOwned(design),
                         .toolWindow = design.border == Border::FixedToolWindow});
  windows_[&form] = window;
  dpis_[&form] = screenDpi_;
}

// As the Win32 back end: a form kept out of the taskbar is owned by a hidden
// window of the program's, which is no window of the fake desktop.
platform::Handle HeadlessBackend::defaultOwner(const Form& form) {
  return form.design().showInTaskbar ? 0 : kHiddenOwner;
}

void HeadlessBackend::destroyForm(Form& form) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  system_.removeWindow(it->second);
  windows_.erase(it);
  notes_.erase(&form);
  dpis_.erase(&form);
  rects_.erase(&form);
}

void HeadlessBackend::changeDpi(Form& form, int dpi, const PixelRect& suggested) {
  if (dpi <= 0 || windows_.count(&form) == 0) return;
  dpis_[&form] = dpi;
  rects_[&form] = suggested;
}

int HeadlessBackend::dpiOf(const Form& form) const {
  auto it = dpis_.find(&form);
  return it == dpis_.end() ? 0 : it->second;
}

std::optional<PixelRect> HeadlessBackend::windowRect(const Form& form) const {
  auto it = rects_.find(&form);
  if (it == rects_.end()) return std::nullopt;
  return it->second;
}

PixelRect HeadlessBackend::placeOf(const Control& control) const {
  const int dpi = dpiOf(control.form());
  const Place place = control.placeInForm();
  const int left = pixelsAt(place.left, dpi);
  const int top = pixelsAt(place.top, dpi);
  return {left, top, left + pixelsAt(place.width, dpi), top + pixelsAt(place.height, dpi)};
}

Control* HeadlessBackend::controlAt(const Form& form, int x, int y) const {
  for (Control* control : stackingOrder(form)) {
    if (!takesMouse(*control)) continue;
    const PixelRect r = placeOf(*control);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return control;
  }
  return nullptr;
}

void HeadlessBackend::formChanged(Form& form, FormProperty what) {
  auto it = windows_.find(&form);
  if (it == windows_.end()) return;
  if (onFormChanged) onFormChanged(form, what);
  switch (what) {
    case FormProperty::Caption:
      system_.setWindowCaption(it->second, form.caption());
      break;
    case FormProperty::Visible:
      system_.setWindowVisible(it->second, form.visible());
      if (!form.visible()) notes_.erase(&form);
      break;
    case FormProperty::WindowState:
      form.userResized();
      break;
    case FormProperty::OuterHeight:
      // As SetWindowPos makes it: the same place and width, this height.
      if (auto rect = rects_.find(&form); rect != rects_.end()) {
        rect->second.bottom = rect->second.top + pixelsAt(form.outerHeight(), dpiOf(form));
      }
      break;
    case FormProperty::Enabled:
      break;
  }
}

std::int32_t HeadlessBackend::formHandle(const Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? 0 : it->second;
}

std::int32_t HeadlessBackend::iconHandle(const Form& form) const {
  // Any stable nonzero number serves as the icon in memory.
  return 0x20000 + form.design().icon;
}

Form* HeadlessBackend::formOfWindow(platform::Handle window) const {
  for (const auto& [form, handle] : windows_) {
    if (handle == window) return const_cast<Form*>(form);
  }
  return nullptr;
}

void HeadlessBackend::systemShowedWindow(platform::Handle window, int command) {
  Form* form = formOfWindow(window);
  if (form == nullptr) return;
  if (command == kSwShowMinNoActive) {
    // Shown minimized in the taskbar, the window in front keeping the front.
    form->reportVisible(true);
    system_.setWindowVisible(window, true);
    if (form->windowState() != WindowState::Minimized) {
      form->reportWindowState(WindowState::Minimized);
      form->userResized();
    }
    return;
  }
  if (command != kSwRestore) return;
  form->reportVisible(true);
  system_.setWindowVisible(window, true);
  if (form->windowState() != WindowState::Normal) {
    form->reportWindowState(WindowState::Normal);
    form->userResized();
  }
}

void HeadlessBackend::runModal(Form& form, Form* owner) {
  // Owned, as the Win32 back end makes it for the display.
  const platform::Handle window = formHandle(form);
  if (owner != nullptr) system_.setWindowOwner(window, formHandle(*owner));
  modalStack_.push_back(&form);
  if (onModal) onModal(form);
  std::erase(modalStack_, &form);
  if (formHandle(form) == window) system_.setWindowOwner(window, defaultOwner(form));
}

void HeadlessBackend::messageBox(const std::string& text, const std::string& title) {
  messageBoxes_.push_back({text, title});
  if (onMessageBox) onMessageBox(messageBoxes_.back());
}

void HeadlessBackend::popupMenu(Form&, Menu& menu) {
  popups_.push_back(menu.name());
  popupPlaces_.push_back("mouse");
  if (onPopup) onPopup(menu);
}

void HeadlessBackend::popupMenuAt(Form&, Menu& menu, int x, int y) {
  popups_.push_back(menu.name());
  popupPlaces_.push_back(std::to_string(x) + "," + std::to_string(y));
  if (onPopup) onPopup(menu);
}

void HeadlessBackend::exitProcess() {
  ended_ = true;
  schedule_.clear();
  tasks_.clear();
  throw ProgramEnded{};
}

}  // namespace tk
