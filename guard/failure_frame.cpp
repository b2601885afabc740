#include "guard/failure_frame.h"

#include <exception>
#include <new>

#include "common/runtime_error.h"
#include "gamelink/game_link.h"
#include "ui/program.h"

namespace quellmark {

namespace {

struct Failure {
  std::int32_t number;
  std::string description;
};

// Failures that are not the program's own run-time errors get numbers of the
// same kind, so every report reads alike.
Failure describeCurrentFailure() {
  try {
    throw;
  } catch (const tk::RuntimeError& failure) {
    return {failure.number(), failure.description()};
  } catch (const std::bad_alloc&) {
    return {7, "Out of memory"};
  } catch (const std::exception& failure) {
    return {51, failure.what()};
  } catch (...) {
    return {51, "Internal error"};
  }
}

void takeErrorPath(Program& program, RoutineRun& run, const Failure& failure) {
  Form3& guard = program.form3;
  guard.Label2.setCaption(kError);
  guard.HaltGuard();
  if (run.openHandle != 0) gamelink::DetachGame(program.system, run.openHandle);
  run.openHandle = 0;
  if (run.beforeReport) run.beforeReport();
  Form4& errorWindow = program.form4;
  errorWindow.load();
  errorWindow.Text1.setText(ErrorReport(run, failure.number, failure.description));
  errorWindow.showModal(&guard);
}

}  // namespace

std::string ErrorReport(const RoutineRun& run, std::int32_t number,
                        const std::string& description) {
  std::string line = std::string(run.prefix()) + run.step() + ", error number =" +
                     std::to_string(number) + ", error type =" + description;
  if (run.values) {
    for (const ReportValue& value : run.values()) line += std::string(value.label) + value.value;
  }
  return line;
}

void runInFailureFrame(Program& program, RoutineRun& run, const std::function<void()>& body) {
  Failure failure;
  if (program.stepWatch) {
    run.onStep = [&program, &run](const std::string& step) {
      program.stepWatch(run.prefix(), step);
    };
  }
  try {
    body();
    return;
  } catch (const tk::ProgramEnded&) {
    throw;
  } catch (...) {
    failure = describeCurrentFailure();
  }
  // The error window opens outside the catch, so nothing of the failure is
  // still in flight while it runs its own nested loop.
  takeErrorPath(program, run, failure);
}

}  // namespace quellmark
