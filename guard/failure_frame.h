#pragma once
// The failure handling the four timed guard routines share. A routine names
// its report prefix, keeps its step text and working values here as it goes,
// and runs its body inside the frame; a run-time failure in the body halts
// guarding, closes the routine's process handle and opens the error window
// with one line describing the failure. Nothing escapes to the message loop.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system.h"

namespace quellmark {

struct Program;

// One labelled working value of the report, e.g. {", hwnd =", "1234"}.
struct ReportValue {
  const char* label;
  std::string value;
};

class RoutineRun {
 public:
  explicit RoutineRun(const char* prefix) : prefix_(prefix) {}

  void setStep(const char* step) {
    step_ = step;
    if (onStep) onStep(step_);
  }
  const std::string& step() const { return step_; }
  const char* prefix() const { return prefix_; }

  // The process handle the run holds; the frame closes it after a failure.
  platform::Handle openHandle = 0;

  // The routine's working values as the report shows them, read at the failure.
  std::function<std::vector<ReportValue>()> values;
  // Last touches before the report is built.
  std::function<void()> beforeReport;
  // Told of each step as the run reaches it; the frame takes it from the
  // program's stepWatch.
  std::function<void(const std::string& step)> onStep;

 private:
  const char* prefix_;
  std::string step_;
};

// The one-line description of a failed run.
std::string ErrorReport(const RoutineRun& run, std::int32_t number, const std::string& description);

// Runs the body; a failure inside it takes the error path and counts as handled.
void runInFailureFrame(Program& program, RoutineRun& run, const std::function<void()>& body);

// Decimal text as the report writes numbers, and truths as "True" / "False".
inline std::string reportNumber(std::int64_t value) { return std::to_string(value); }
inline std::string reportTruth(bool value) { return value ? "True" : "False"; }

}  // namespace quellmark
