#pragma once
// Milliseconds since the stand-in started, on a clock that never jumps, so
// the times in the event log only ever grow.

#include <chrono>
#include <cstdint>

namespace sim {

class RunClock {
 public:
  std::int64_t elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start_).count();
  }

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point start_ = Steady::now();
};

}  // namespace sim
