#include <gtest/gtest.h>

#include <ostream>

#include "common/runtime_error.h"
#include "guard/failure_frame.h"
#include "tests/unit/program_fixture.h"

namespace quellmark::testing {
namespace {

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

TEST_F(ErrorWindowTest, AFailureHaltsGuardingClosesTheHandleAndReportsIt) {
  startSession(false);
  int scansUnderTheWindow = -1;
  toolkit.onModal = [&](tk::Form& shown) {
    ASSERT_EQ(&shown, &errorWindow());
    EXPECT_EQ(guard().Label2.caption(), "ERROR");
    EXPECT_FALSE(anyGuardTimerEnabled());
    EXPECT_EQ(system.openHandleCount(), 0);
    EXPECT_FALSE(guard().enabled());  // owned by the guard window
    EXPECT_EQ(errorWindow().Text1.text(),
              "sub =Test_timer - second step, error number =6, error type =Overflow, value =-42");
    const int before = system.handlesOpened();
    toolkit.advance(60000);  // no guard routine runs under the error window
    scansUnderTheWindow = system.handlesOpened() - before;
    shown.userClose();
  };
  failingRoutine();
  EXPECT_EQ(scansUnderTheWindow, 0);
  // Closed by its close box: guarding stays halted and the window says so.
  EXPECT_FALSE(errorWindow().loaded());
  EXPECT_TRUE(guard().loaded());
  EXPECT_EQ(guard().Label2.caption(), "ERROR");
  EXPECT_FALSE(anyGuardTimerEnabled());
}

TEST_F(ErrorWindowTest, AScanFailureReportsItsStepAndValues) {
  startSession(false);
  std::string report;
  toolkit.onModal = [&](tk::Form&) {
    report = errorWindow().Text1.text();
    errorWindow().GoMain();
  };
  // InstaGib's ticks run their reads meanwhile; the failure comes in the scan.
  toolkit.advance(4799);
  system.faults.readThrows = true;
  toolkit.advance(1);  // the next scan of Timer1
  const std::string expected =
      "sub =Timer1_timer - is game multiplayer, error number =51, error type =Simulated failure "
      "inside a read, ver =0, hwnd =" +
      std::to_string(system.findWindow("DDWndClass", nullptr)) +
      ", pid =200, phandle =" + guard().PHandTXT.text() +
      ", adres =0, final =0, i =1, cheat =False, chnamer =none, chtype =0";
  EXPECT_EQ(report, expected);
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.visible());
}

TEST_F(ErrorWindowTest, AFailureInAOneShotScanStillReportsTimer1) {
  std::string report;
  toolkit.onModal = [&](tk::Form&) {
    report = errorWindow().Text1.text();
    errorWindow().GoMain();
  };
  form1.Command2.click();
  system.faults.readThrows = true;
  toolkit.advance(150);  // Timer4's scan
  EXPECT_EQ(report.rfind("sub =Timer1_timer - is game multiplayer", 0), 0u) << report;
}

TEST_F(ErrorWindowTest, WithoutAnIdleServerThereIsNoCountdown) {
  startSession(false);
  toolkit.onModal = [&](tk::Form&) {
    EXPECT_EQ(errorWindow().Command2.caption(), "Restart");
    EXPECT_FALSE(errorWindow().Timer1.enabled());
    EXPECT_EQ(errorWindow().outerHeight(), 0);  // Command4 stays out of sight
    errorWindow().GoMain();
  };
  failingRoutine();
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.visible());
  EXPECT_EQ(form1.ErrorCount.text(), "0");
}

TEST_F(ErrorWindowTest, OnAnIdleServerTheCountdownRestartsAtTheThirtyFirstTick) {
  startSession(true);
  std::vector<std::string> captions;
  bool restarted = false;
  toolkit.onModal = [&](tk::Form&) {
    EXPECT_EQ(errorWindow().outerHeight(), 3930);
    // The caption shows the count as it stands, from the first second on.
    const auto countShown = [&] {
      EXPECT_EQ(errorWindow().Command2.caption(), "Restart (" + errorWindow().Text2.text() + ")");
      captions.push_back(errorWindow().Command2.caption());
    };
    countShown();
    for (int second = 1; second <= 30; ++second) {
      toolkit.advance(1000);
      countShown();
    }
    EXPECT_TRUE(errorWindow().loaded());  // "Restart (0)" stays for a second
    toolkit.advance(999);
    EXPECT_TRUE(errorWindow().loaded());
    toolkit.advance(1);
    // Inside the failed routine's handler the old session is over and the
    // new one not yet begun.
    restarted = !errorWindow().loaded() && !guard().loaded() && form1.visible();
  };
  failingRoutine();
  toolkit.advance(0);  // the message loop runs the restart
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions.front(), "Restart (30)");
  EXPECT_EQ(captions[1], "Restart (29)");
  EXPECT_EQ(captions.back(), "Restart (0)");
  EXPECT_TRUE(restarted);
  EXPECT_EQ(form1.ErrorCount.text(), "1");
  EXPECT_EQ(guard().Label2.caption(), "INITIATING");  // a fresh guard window
}

TEST_F(ErrorWindowTest, TheCountdownStopsAtTheRestartLimit) {
  startSession(true);
  form1.ErrorCount.setText("2");
  toolkit.onModal = [&](tk::Form&) { toolkit.advance(31000); };
  failingRoutine();
  EXPECT_EQ(form1.ErrorCount.text(), "3");
  bool countdown = true;
  toolkit.onModal = [&](tk::Form&) {
    countdown = errorWindow().Timer1.enabled();
    EXPECT_EQ(errorWindow().Command2.caption(), "Restart");
    errorWindow().GoMain();
  };
  failingRoutine();
  EXPECT_FALSE(countdown);
  EXPECT_EQ(form1.ErrorCount.text(), "3");
}

TEST_F(ErrorWindowTest, AManualRestartLeavesTheCounterAlone) {
  startSession(true);
  toolkit.onModal = [&](tk::Form&) {
    toolkit.advance(5000);
    errorWindow().Command2.click();
  };
  failingRoutine();
  toolkit.advance(0);
  EXPECT_EQ(form1.ErrorCount.text(), "0");
  EXPECT_TRUE(guard().visible());
  EXPECT_FALSE(errorWindow().loaded());
}

TEST_F(ErrorWindowTest, StopRestartCountdownEndsItForThisWindow) {
  startSession(true);
  toolkit.onModal = [&](tk::Form&) {
    errorWindow().Command4.click();
    EXPECT_EQ(errorWindow().Command2.caption(), "Restart");
    EXPECT_EQ(errorWindow().outerHeight(), 3540);
    toolkit.advance(60000);
    EXPECT_TRUE(errorWindow().loaded());
    errorWindow().userPressedEnter();  // Enter is "Stop"
  };
  failingRoutine();
  EXPECT_FALSE(guard().loaded());
  EXPECT_EQ(form1.ErrorCount.text(), "0");
}

TEST_F(ErrorWindowTest, ExitEndsTheProgram) {
  startSession(false);
  toolkit.onModal = [&](tk::Form&) { errorWindow().userPressedEscape(); };
  EXPECT_THROW(failingRoutine(), tk::ProgramEnded);
}

TEST_F(ErrorWindowTest, UnderTheErrorWindowTheTrayIconOpensNoMenu) {
  startSession(true);
  guard().mnuMini.click();
  toolkit.onModal = [&](tk::Form&) {
    guard().userMouseMove(kTrayRightButtonUp, 0);
    guard().userMouseMove(kTrayDoubleClick, 0);
    guard().userChoseMenuCommand(guard().mnuStop.commandId());
    EXPECT_TRUE(toolkit.popups().empty());
    EXPECT_TRUE(guard().loaded());
    EXPECT_FALSE(guard().visible());
    EXPECT_EQ(system.trayIcons().size(), 1u);
    errorWindow().GoMain();
  };
  failingRoutine();
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(system.trayIcons().empty());
  EXPECT_EQ(form1.ErrorCount.text(), "0");
}

TEST_F(ErrorWindowTest, TheErrorWindowGoesWithTheGuardWindowWhateverUnloadsIt) {
  startSession(true);
  int shown = 0;
  toolkit.onModal = [&](tk::Form&) {
    ++shown;
    EXPECT_TRUE(errorWindow().visible());
    EXPECT_EQ(toolkit.modalStack().size(), 1u);
    if (shown == 1) {
      guard().Command1.click();  // the guard window's own Stop
      EXPECT_FALSE(errorWindow().loaded());
      toolkit.advance(60000);  // no countdown left to restart guarding
      EXPECT_FALSE(guard().loaded());
    } else {
      errorWindow().GoMain();
    }
  };
  failingRoutine();
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(guard().loaded());
  // The next failure opens a fresh error window, one that can be seen.
  startSession(true);
  failingRoutine();
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(errorWindow().loaded());
}

struct WayOut {
  const char* what;
  std::function<void(Program&)> take;
};

// Neither outlives the program: the tray icon, and the registration for the
// session's notifications, which must be given up once for each one taken.
TEST_F(ErrorWindowTest, EveryWayOutOfTheProgramDeletesTheTrayIconAndTheSessionRegistration) {
  const WayOut ways[] = {
      {"error window's Exit", [](Program& p) { p.form4.Command1.click(); }},
      {"Esc in the error window", [](Program& p) { p.form4.userPressedEscape(); }},
      {"tray menu's Exit", [](Program& p) { p.form3.mnuExit.click(); }},
      {"button menu's Exit", [](Program& p) { p.form3.mnuExit2.click(); }},
      {"settings window's Exit", [](Program& p) { p.form1.Command1.click(); }},
      {"settings window's close box", [](Program& p) { p.form1.userClose(); }},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.what);
    Sandbox box;
    box.program.form1.show();
    box.system.startGame();
    box.system.poke32(gamelink::kVersion123.gameMode, 1);
    box.system.poke8(gamelink::kVersion123.serverRunning, 1);
    box.program.form1.Command2.click();
    box.program.form3.mnuMini.click();
    ASSERT_EQ(box.system.trayIcons().size(), 1u);
    ASSERT_EQ(box.system.sessionWindows().size(), 1u);
    bool iconAtTheEnd = true;
    bool registeredAtTheEnd = true;
    box.toolkit.onProgramEnd = [&, last = box.toolkit.onProgramEnd] {
      last();
      iconAtTheEnd = !box.system.trayIcons().empty();
      registeredAtTheEnd = !box.system.sessionWindows().empty();
    };
    if (std::string(way.what).find("error") != std::string::npos) {
      box.toolkit.onModal = [&](tk::Form&) { way.take(box.program); };
      box.system.faults.readThrows = true;
      EXPECT_THROW(box.toolkit.advance(150), tk::ProgramEnded);
    } else {
      EXPECT_THROW(way.take(box.program), tk::ProgramEnded);
    }
    EXPECT_FALSE(iconAtTheEnd);
    EXPECT_TRUE(box.system.trayIcons().empty());
    EXPECT_FALSE(registeredAtTheEnd);
    EXPECT_EQ(box.system.strayUnregistrations(), 0);
  }
}

struct ErrorKeyCase {
  const char* focused;  // the error window's control with the focus; null: none
  bool escape;
  const char* outcome;
};

TEST_F(ErrorWindowTest, EnterGoesToTheFocusedButtonAndEscapeToExit) {
  const ErrorKeyCase cases[] = {
      {nullptr, false, "stopped"},
      {"Command3", false, "stopped"},
      {"Command2", false, "restarted"},
      {"Command1", false, "ended"},
      {"Command4", false, "countdown stopped"},
      {"Command2", true, "ended"},
  };
  for (const ErrorKeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.focused ? c.focused : "no focus") + (c.escape ? " Esc" : " Enter"));
    Sandbox box;
    Program& p = box.program;
    p.form1.show();
    p.form1.Check1.setValue(1);  // a countdown, and Command4 in sight
    box.system.startGame();
    box.system.poke32(gamelink::kVersion123.gameMode, 1);
    box.system.poke8(gamelink::kVersion123.serverRunning, 1);
    p.form1.Command2.click();
    std::string outcome;
    box.toolkit.onModal = [&](tk::Form&) {
      for (tk::Control* control : p.form4.controls()) {
        if (c.focused != nullptr && control->name() == c.focused) p.form4.reportFocus(control);
      }
      box.system.faults.readThrows = false;
      try {
        if (c.escape) {
          p.form4.userPressedEscape();
        } else {
          p.form4.userPressedEnter();
        }
      } catch (const tk::ProgramEnded&) {
        outcome = "ended";
        throw;
      }
      if (p.form4.loaded()) {
        outcome = p.form4.Timer1.enabled() ? "nothing" : "countdown stopped";
        p.form4.GoMain();
      } else {
        outcome = "pending";
      }
    };
    box.system.faults.readThrows = true;
    try {
      box.toolkit.advance(150);
    } catch (const tk::ProgramEnded&) {
    }
    if (!box.toolkit.ended()) box.toolkit.advance(0);  // a restart starts here
    if (outcome == "pending") outcome = p.form3.visible() ? "restarted" : "stopped";
    EXPECT_EQ(outcome, c.outcome);
    if (p.form3.loaded()) p.form3.Command1.click();
    EXPECT_EQ(box.system.openHandleCount(), 0);
  }
}

TEST_F(ErrorWindowTest, AnErrorWhileInTheTrayRemovesTheIconOnRestartOrStop) {
  for (bool restart : {false, true}) {
    startSession(false);
    guard().mnuMini.click();
    ASSERT_EQ(system.trayIcons().size(), 1u);
    toolkit.onModal = [&](tk::Form&) {
      if (restart) {
        errorWindow().Restart();
      } else {
        errorWindow().GoMain();
      }
    };
    failingRoutine();
    EXPECT_TRUE(system.trayIcons().empty());
    if (restart) guard().Command1.click();
  }
}

TEST_F(ErrorWindowTest, InSafeModeARestartOpensAFreshModalGuardWindow) {
  form1.Check22.setValue(1);
  form1.Check1.setValue(1);
  int guardDisplays = 0;
  toolkit.onModal = [&](tk::Form& shown) {
    if (&shown == &errorWindow()) {
      system.faults.readThrows = false;
      toolkit.advance(31000);  // the countdown restarts guarding
      return;
    }
    if (++guardDisplays == 1) {
      toolkit.advance(200);
      system.faults.readThrows = true;
      toolkit.advance(5000);  // a guard routine fails
    } else {
      EXPECT_TRUE(guard().visible());
      EXPECT_FALSE(form1.enabled());
      EXPECT_EQ(guard().Label2.caption(), "INITIATING");
      guard().Command3.click();  // "STOP"
    }
  };
  form1.Command2.click();
  EXPECT_EQ(guardDisplays, 1);
  toolkit.advance(0);  // the restart, from the message loop
  EXPECT_EQ(guardDisplays, 2);
  EXPECT_EQ(form1.ErrorCount.text(), "1");
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.enabled());
  EXPECT_TRUE(form1.visible());
}

// What the toolkit holds when an error window opens; a restart that started
// inside the last one's display would hold one level more each time.
struct Held {
  std::size_t modalStack, errorDisplays, ownedBySettings, ownedByGuard, timers, windows, tasks;
  int handles;
  friend bool operator==(const Held&, const Held&) = default;
};

std::ostream& operator<<(std::ostream& out, const Held& h) {
  return out << h.modalStack << " modal, " << h.errorDisplays << " error displays, "
             << h.ownedBySettings << "/" << h.ownedByGuard << " owned, " << h.timers << " timers, "
             << h.windows << " windows, " << h.tasks << " tasks, " << h.handles << " handles";
}

// An unattended idle server whose scan fails at every run: the countdown
// restarts while the limit allows, and the host's "Restart" after that.
TEST_F(ErrorWindowTest, AThousandRestartsEachStartFromTheMessageLoop) {
  for (bool safeMode : {false, true}) {
    SCOPED_TRACE(safeMode ? "Safe Mode" : "no Safe Mode");
    form1.Check1.setValue(1);
    form1.Check22.setValue(safeMode ? 1 : 0);
    form1.ErrorCount.setText("0");
    // The host on a level too wide to guard: the play area's test overflows.
    form1.Check21.setValue(1);
    system.poke32(gamelink::slotAddress(gamelink::kVersion123, 1, gamelink::player::inUse), 1);
    system.poke32(gamelink::kVersion123.levelWidth, 2147483647);
    int restarts = 0;
    int automatic = 0;
    int startedInside = 0;
    std::vector<Held> held;
    toolkit.onModal = [&](tk::Form& shown) {
      if (&shown == &guard()) {
        toolkit.advance(3600000);  // until the guard window goes
        return;
      }
      const std::size_t countdown = errorWindow().Timer1.enabled() ? 1 : 0;
      held.push_back({toolkit.modalStack().size(), errorWindow().modalDisplays(),
                      form1.ownedForms(), guard().ownedForms(),
                      toolkit.scheduledTimers() - countdown, toolkit.formWindows(),
                      toolkit.postedTasks(), system.openHandleCount()});
      if (++restarts > 1000) return errorWindow().GoMain();
      if (errorWindow().Timer1.enabled()) {
        ++automatic;
        toolkit.advance(3600000);  // until the countdown restarts
      } else {
        toolkit.advance(60000);  // the host comes by a minute later
        errorWindow().Command2.click();
      }
      // The old session is over here; the new one begins after this returns.
      if (guard().loaded()) ++startedInside;
    };
    form1.Command2.click();
    // Each error comes at the session's first scans, so a thousand restarts
    // come in well under two thousand minutes (some 850 without Safe Mode).
    // Bounded: should the errors stop, the test fails instead of spinning.
    constexpr int kMinutesAllowed = 2000;
    for (int minute = 0; restarts <= 1000 && minute < kMinutesAllowed && !HasFatalFailure();
         ++minute) {
      toolkit.advance(60000);
    }
    ASSERT_EQ(held.size(), 1001u);
    const Held first = held.front();
    EXPECT_EQ(first.modalStack, safeMode ? 2u : 1u);
    EXPECT_EQ(first.errorDisplays, 1u);
    EXPECT_EQ(first.ownedBySettings, safeMode ? 1u : 0u);
    EXPECT_EQ(first.ownedByGuard, 1u);
    EXPECT_EQ(first.tasks, 0u);
    EXPECT_EQ(first.handles, 0);
    for (std::size_t i = 1; i < held.size(); ++i) {
      if (held[i] == first) continue;
      ADD_FAILURE() << "error window " << i + 1 << ": " << held[i] << ", the first: " << first;
      break;
    }
    EXPECT_EQ(startedInside, 0);
    // Both kinds of restart came, forgiveness letting the countdown back in.
    EXPECT_GT(automatic, 10);
    EXPECT_LT(automatic, 1000);
    EXPECT_FALSE(guard().loaded());
    EXPECT_TRUE(form1.enabled() && form1.visible());
    toolkit.onModal = nullptr;
  }
}

TEST_F(ErrorWindowTest, OneRestartIsForgivenEverySixMinutes) {
  form1.ErrorCount.setText("2");
  std::vector<std::string> counts;
  for (int minute = 1; minute <= 13; ++minute) {
    toolkit.advance(60000);
    counts.push_back(form1.Text1.text() + "/" + form1.ErrorCount.text());
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"4/2", "3/2", "2/2", "1/2", "0/2", "5/1", "4/1",
                                              "3/1", "2/1", "1/1", "0/1", "5/0", "4/0"}));
  toolkit.advance(6 * 60000);
  EXPECT_EQ(form1.ErrorCount.text(), "0");  // never below zero
  EXPECT_EQ(form1.Text1.text(), "4");
}

}  // namespace
}  // namespace quellmark::testing
