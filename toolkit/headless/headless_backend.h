#pragma once
// The toolkit in memory, for native tests. Forms appear as windows of the fake
// desktop (class "ThunderRT5Form"), so the program's own window look-ups work.
// Time is a virtual clock that fires due timers, in due order, only when a test
// advances it. A modal display calls the test's handler when it opens and
// returns when the handler is done; message boxes and popup menus are
// recorded and answered by handlers too.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_system.h"
#include "toolkit/backend.h"

namespace tk {

// A rectangle in pixels, as RECT has it: right and bottom just outside.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A note shown beside a control (Form::showNote).
struct ShownNote {
  std::string control;
  std::string title;
  std::string text;
};

struct MessageBoxCall {
  std::string text;
  std::string title;
  friend bool operator==(const MessageBoxCall&, const MessageBoxCall&) = default;
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(platform::FakeSystem& system);

  // --- the virtual clock
  std::int64_t now() const { return now_; }
  // Fires every timer that falls due within the next ms milliseconds, in
  // order, and runs the posted tasks before the timers, as a message loop
  // takes posted messages before timer messages. Called from a modal
  // display's handler it is that display's loop, and returns early once the
  // display's form is no longer shown, as the loop would end there.
  void advance(std::int64_t ms);
  // When the timer fires next, or -1 when it does not run.
  std::int64_t dueTime(const Timer& timer) const;

  // --- the shell
  // Explorer's broadcast once its taskbar is made again: every loaded form
  // hears it.
  void broadcastTaskbarCreated();

  // --- the resolution (per-monitor dpi)
  // The dpi of the monitor a window opens on; 96 until a test sets another.
  void setScreenDpi(int dpi) { screenDpi_ = dpi; }
  // WM_DPICHANGED: the form's window is now on a monitor of that dpi, and the
  // window takes the rectangle the system suggests for it. Ignored for a
  // form without a window, and for a dpi of 0 or less.
  void changeDpi(Form& form, int dpi, const PixelRect& suggested);
  // The dpi the form's window lays itself out for; 0 without a window.
  int dpiOf(const Form& form) const;
  // The window's rectangle on the screen as the system last set it; none
  // before a change of dpi (the twin keeps no frame, so it makes up none).
  // A new outer height then moves its bottom edge.
  std::optional<PixelRect> windowRect(const Form& form) const;
  // Where the control lies in its form's client area: its twips as they are
  // now, in pixels at the form's dpi and rounded as MulDiv rounds.
  PixelRect placeOf(const Control& control) const;
  // The control that gets the mouse at that point of the form's client area,
  // as the system finds it: the topmost window there that does not let the
  // mouse through; null where the form itself gets it.
  Control* controlAt(const Form& form, int x, int y) const;

  // --- what the program showed
  const std::vector<MessageBoxCall>& messageBoxes() const { return messageBoxes_; }
  int beeps() const { return beeps_; }
  const std::vector<std::string>& popups() const { return popups_; }
  // Where each popup opened: "mouse", or the place it was given as "x,y".
  const std::vector<std::string>& popupPlaces() const { return popupPlaces_; }
  bool ended() const { return ended_; }
  // The note the form shows now; none when it shows none.
  std::optional<ShownNote> noteOf(const Form& form) const;
  // The user clicks the form's note (or its close button): it goes, and
  // the form hears of it. Nothing happens where no note shows.
  void clickNote(Form& form);
  // The minute of the day at which the virtual clock began.
  int clockStartMinute = 23 * 60 + 10;
  // Forms shown modally right now, innermost last.
  const std::vector<Form*>& modalStack() const { return modalStack_; }
  // What the back end holds: timers counting down, tasks posted and not yet
  // run, forms with a window.
  std::size_t scheduledTimers() const { return schedule_.size(); }
  std::size_t postedTasks() const { return tasks_.size(); }
  std::size_t formWindows() const { return windows_.size(); }

  // --- how the test answers
  std::function<void(Form&)> onModal;
  std::function<void(const MessageBoxCall&)> onMessageBox;
  std::function<void(Menu&)> onPopup;
  // Told of every change of a form's state as the back end sees it, in order.
  std::function<void(Form&, FormProperty)> onFormChanged;

  // --- Backend
  void createForm(Form& form) override;
  void destroyForm(Form& form) override;
  void formChanged(Form& form, FormProperty what) override;
  void controlChanged(Control&, Property) override {}
  std::int32_t formHandle(const Form& form) const override;
  std::int32_t iconHandle(const Form& form) const override;
  void runModal(Form& form, Form* owner) override;
  void timerChanged(Timer& timer) override;
  void post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
  void messageBox(const std::string& text, const std::string& title) override;
  void beep() override { ++beeps_; }
  void popupMenu(Form& form, Menu& menu) override;
  void popupMenuAt(Form& form, Menu& menu, int x, int y) override;
  void showNote(Form& form, Control& at, const std::string& title,
                const std::string& text) override;
  void hideNote(Form& form) override { notes_.erase(&form); }
  std::int64_t milliseconds() const override { return now_; }
  int minuteOfDay() const override {
    return static_cast<int>((clockStartMinute + now_ / 60000) % (24 * 60));
  }

 private:
  [[noreturn]] void exitProcess() override;
  struct Schedule {
    std::int64_t due;
    std::uint64_t order;  // ties go to the timer armed first
  };
  Form* formOfWindow(platform::Handle window) const;
  static platform::Handle defaultOwner(const Form& form);
  void systemShowedWindow(platform::Handle window, int command);
  void foregroundChanged(platform::Handle from, platform::Handle to);
  Timer* nextDue(std::int64_t until) const;
  bool runPostedTasks(const Form* loop);
  static bool loopEnded(const Form* loop);

  platform::FakeSystem& system_;
  std::int64_t now_ = 0;
  std::uint64_t armed_ = 0;
  std::map<Timer*, Schedule> schedule_;
  std::deque<std::function<void()>> tasks_;
  std::map<const Form*, platform::Handle> windows_;
  int screenDpi_ = 96;
  std::map<const Form*, int> dpis_;
  std::map<const Form*, PixelRect> rects_;
  std::vector<MessageBoxCall> messageBoxes_;
  std::vector<std::string> popups_;
  std::vector<std::string> popupPlaces_;
  std::vector<Form*> modalStack_;
  std::map<const Form*, ShownNote> notes_;
  int beeps_ = 0;
  bool ended_ = false;
};

}  // namespace tk
