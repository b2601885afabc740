#pragma once
// How long a state the tool holds in the game stays broken while the game
// keeps breaking it: polls the state for a while and keeps the longest
// stretch in which it did not hold.

#include <chrono>
#include <functional>

#include "tests/e2e/desktop_driver.h"

namespace e2e {

struct BrokenStretches {
  int count = 0;
  std::chrono::milliseconds longest{0};
};

inline BrokenStretches watchBrokenStretches(const std::function<bool()>& holds,
                                            std::chrono::milliseconds time) {
  using Clock = std::chrono::steady_clock;
  BrokenStretches seen;
  const Clock::time_point end = Clock::now() + time;
  bool broken = false;
  Clock::time_point brokeAt;
  while (Clock::now() < end) {
    const Clock::time_point now = Clock::now();
    if (!holds()) {
      if (!broken) {
        broken = true;
        brokeAt = now;
        ++seen.count;
      }
    } else if (broken) {
      broken = false;
      seen.longest = std::max(seen.longest,
                              std::chrono::duration_cast<std::chrono::milliseconds>(now - brokeAt));
    }
    settle(std::chrono::milliseconds(5));
  }
  if (broken) {
    seen.longest =
        std::max(seen.longest,
                 std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - brokeAt));
  }
  return seen;
}

}  // namespace e2e
