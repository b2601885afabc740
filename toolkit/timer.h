#pragma once
// A window timer with a millisecond interval. A timer with interval 0 never
// fires, even when enabled. Setting the interval of an enabled timer restarts
// its countdown; enabling a disabled timer starts it; enabling an enabled one
// changes nothing.

#include <cstdint>
#include <functional>
#include <string>

namespace tk {

class Form;

struct TimerDesign {
  std::string name{};
  int interval = 0;  // ms
  bool enabled = false;
};

class Timer {
 public:
  Timer(Form& form, TimerDesign design);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  const std::string& name() const { return design_.name; }
  Form& form() const { return form_; }
  int interval() const { return interval_; }
  void setInterval(int interval);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Whether the timer counts down at all.
  bool running() const;

  // Called by the back end when the countdown has run out.
  void fire();
  std::function<void()> onTimer;

  void restoreDesign();

  std::intptr_t native = 0;

 private:
  void restart();
  Form& form_;
  TimerDesign design_;
  int interval_ = 0;
  bool enabled_ = false;
  bool dying_ = false;
};

}  // namespace tk
