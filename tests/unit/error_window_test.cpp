#include <gtest/gtest.h>

#include "common/runtime_error.h"
#include "guard/failure_frame.h"
#include "tests/unit/error_window_fixture.h"

namespace quellmark::testing {
namespace {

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

}  // namespace
}  // namespace quellmark::testing
