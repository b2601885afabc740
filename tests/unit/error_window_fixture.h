#pragma once
// A program with the game's server running, and a guard routine that fails on
// purpose inside its failure frame, for the tests of the error window.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/runtime_error.h"
#include "guard/failure_frame.h"
#include "tests/unit/program_fixture.h"

namespace quellmark::testing {

class ErrorWindowTest : public ProgramTest {
 protected:
  void SetUp() override {
    form1.show();
    startServer();
  }
  Form3& guard() { return program.form3; }
  Form4& errorWindow() { return program.form4; }
  bool anyGuardTimerEnabled() {
    for (tk::Timer* t : {&guard().Timer1, &guard().Timer2, &guard().Timer3, &guard().Timer4,
                         &guard().Timer5, &guard().InstaGib}) {
      if (t->enabled()) return true;
    }
    return false;
  }
  void startSession(bool idle) {
    if (idle) form1.Check1.setValue(1);
    form1.Check19.setValue(1);  // InstaGib's timer too, to see it halted
    form1.Command2.click();
    toolkit.advance(200);
  }
  // A guard routine that fails on purpose while it holds a process handle.
  void failingRoutine() {
    RoutineRun run("sub =Test_timer - ");
    std::int32_t value = 0;
    run.values = [&] { return std::vector<ReportValue>{{", value =", reportNumber(value)}}; };
    runInFailureFrame(program, run, [&] {
      run.setStep("first step");
      run.openHandle = system.openProcess(platform::kProcessAllAccess, false,
                                          platform::FakeSystem::kGameProcessId);
      run.setStep("second step");
      value = -42;
      throw tk::overflowError();
    });
  }
};

}  // namespace quellmark::testing
