// What the host hears while he looks at another program: a punishment that
// could not be typed, the stop for a cheating host, the error window. From
// the tray a balloon tells him, at most one a minute; otherwise the window
// concerned flashes in the taskbar. Nothing is brought to the front by force
// and no key goes anywhere but into the game. The foreground lock of Windows
// (a program in the background cannot take the front) is not there under
// Wine, so it is shown here.

#include <gtest/gtest.h>

#include <functional>

#include "common/runtime_error.h"
#include "guard/failure_frame.h"
#include "guard/punishment.h"
#include "tests/unit/server_fixture.h"
#include "ui/host_notices.h"

namespace quellmark::testing {
namespace {

constexpr std::uint32_t kFlashUntilInFront = 0xF;  // caption and button, until in front

class HostNoticeTest : public ServerTest {
 protected:
  void SetUp() override {
    form1.show();
    server.run();
    server.seat(1, "Host");
    server.seat(2, "Spaz");
    other = system.addWindow("Notepad", "Untitled", 300);
    // As on Windows: the program the host works in keeps the front.
    system.foregroundLocked = true;
  }
  void startGuarding(int refreshEntry = 1) {
    form1.Combo2.setListIndex(refreshEntry);
    form1.Command2.click();
    ASSERT_TRUE(guard().visible());
  }
  void hideInTray() {
    guard().mnuMini.click();
    ASSERT_TRUE(guard().iconInTray());
  }
  // Spaz cheats, and the next scan catches him.
  void spazCheats() { server.set32(2, player::hearts, 9); }
  // From the tray, with another program in front: Spaz is not kicked, and
  // the balloon says so.
  void aKickBalloonFromTheTray() {
    startGuarding();
    hideInTray();
    system.setForeground(other);
    spazCheats();
    toolkit.advance(1000);
    ASSERT_EQ(system.balloons().size(), 1u);
  }
  // The host holds a key in the other program, or not: either way nothing
  // may be typed there.
  void expectNothingTypedAnywhere() {
    EXPECT_TRUE(system.keyEvents().empty());
    EXPECT_TRUE(server.carriedOut.empty());
  }

  platform::Handle other = 0;
};

struct ActionCase {
  int action;
  const char* text;
};

TEST_F(HostNoticeTest, FromTheTrayABalloonSaysWhoWasNotPunishedAndWhy) {
  const ActionCase cases[] = {
      {0, "Could not kick Spaz: the game was not in front. Keep the game in front while you host."},
      {1, "Could not ban Spaz: the game was not in front. Keep the game in front while you host."},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.text);
    Sandbox box;  // a fresh program each: the balloon's minute starts anew
    GameServer game(box.system, box.program);
    box.program.form1.show();
    game.run();
    game.seat(2, "Spaz");
    box.program.form1.Combo3.setListIndex(c.action);
    box.program.form1.Command2.click();
    box.program.form3.mnuMini.click();
    box.system.foregroundLocked = true;
    box.system.setForeground(box.system.addWindow("Notepad", "Untitled", 300));
    game.set32(2, player::hearts, 9);
    box.toolkit.advance(150 + 53);
    ASSERT_EQ(box.system.balloons().size(), 1u);
    const platform::BalloonRecord& balloon = box.system.balloons()[0];
    EXPECT_EQ(balloon.hWnd, box.program.form3.handle());
    EXPECT_EQ(balloon.uID, 1u);
    EXPECT_EQ(balloon.uFlags, 0x10u);  // NIF_INFO
    EXPECT_EQ(balloon.szInfoTitle, "Quellmark Server");
    EXPECT_EQ(balloon.szInfo, c.text);
    EXPECT_EQ(balloon.dwInfoFlags, 2u);  // a warning
    EXPECT_TRUE(box.system.flashes().empty());
    EXPECT_EQ(box.program.form3.Label2.caption(), "ERROR");
    EXPECT_TRUE(box.system.keyEvents().empty());
    box.program.form3.Command1.click();
  }
}

TEST_F(HostNoticeTest, AtMostOneBalloonAMinuteTheFirstAtOnce) {
  startGuarding();  // a scan every second
  hideInTray();
  system.setForeground(other);
  std::vector<std::int64_t> shownAt;
  // An hour of a cheater caught at every scan and never kicked.
  for (int second = 0; second < 3600; ++second) {
    spazCheats();
    toolkit.advance(1000);
    while (shownAt.size() < system.balloons().size()) shownAt.push_back(toolkit.now());
  }
  ASSERT_EQ(shownAt.size(), 60u);
  EXPECT_LE(shownAt[0], 1000);  // the first catch, 150 + 53 ms after the start
  for (std::size_t i = 1; i < shownAt.size(); ++i) {
    const std::int64_t gap = shownAt[i] - shownAt[i - 1];
    EXPECT_GE(gap, kBalloonSpacingMs) << i;
    EXPECT_LE(gap, kBalloonSpacingMs + 1000) << i;  // the first catch once the spacing is up
  }
  expectNothingTypedAnywhere();
  EXPECT_TRUE(system.flashes().empty());
  EXPECT_TRUE(toolkit.messageBoxes().empty());
}

TEST_F(HostNoticeTest, OutsideTheTrayTheGuardWindowFlashesUntilTheHostTurnsToIt) {
  startGuarding();
  system.setForeground(other);
  spazCheats();
  toolkit.advance(1000);
  EXPECT_EQ(system.flashes(),
            (std::vector<platform::FakeFlash>{{guard().handle(), kFlashUntilInFront}}));
  EXPECT_TRUE(system.balloons().empty());
  EXPECT_EQ(system.foregroundWindow(), other);  // nothing was brought forward
  expectNothingTypedAnywhere();
}

// Windows keeps the front with the program the host works in: the scan's
// BringWindowToTop of the game is refused, so the game is not in front when
// Enter is due, and nothing is typed into the program that is.
TEST_F(HostNoticeTest, UnderTheForegroundLockTheGameStaysBehindAndNothingIsTyped) {
  startGuarding();
  hideInTray();
  system.setForeground(other);
  spazCheats();
  toolkit.advance(1000);
  EXPECT_EQ(system.broughtToTop(), std::vector<platform::Handle>{server.window});
  EXPECT_EQ(system.foregroundWindow(), other);
  ASSERT_EQ(system.balloons().size(), 1u);
  EXPECT_EQ(
      system.balloons()[0].szInfo,
      "Could not kick Spaz: the game was not in front. Keep the game in front while you host.");
  expectNothingTypedAnywhere();
  // Without the lock (as under Wine) the game comes forward and Spaz goes.
  system.foregroundLocked = false;
  spazCheats();
  toolkit.advance(1000);
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 2"});
}

struct HostCheatCase {
  const char* what;
  bool locked;
  bool flashed;
};

TEST_F(HostNoticeTest, ACheatingHostIsToldByTheFlashingSettingsWindowWhenItCannotComeForward) {
  const HostCheatCase cases[] = {
      // The settings window takes the front, and its notice with it.
      {"the front may be taken", false, false},
      {"the foreground lock keeps the game in front", true, true},
  };
  for (const HostCheatCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    GameServer game(box.system, box.program);
    Form1& settings = box.program.form1;
    settings.show();
    game.run();
    game.seat(1, "Host");
    settings.Check16.setValue(1);  // "No Food"
    box.toolkit.advance(50);       // the settings window finds its own handle
    settings.Command2.click();
    box.program.form3.mnuMini.click();  // in the tray: the session's end takes the icon away
    box.system.foregroundLocked = c.locked;
    game.set32(1, player::food, 3);
    bool flashedBeforeTheNotice = false;
    box.toolkit.onMessageBox = [&](const tk::MessageBoxCall&) {
      flashedBeforeTheNotice = !box.system.flashes().empty();
    };
    box.toolkit.advance(200);
    EXPECT_EQ(box.toolkit.messageBoxes(),
              (std::vector<tk::MessageBoxCall>{
                  {"Project Quellmark has stopped because server cheated.", "Warning"}}));
    EXPECT_TRUE(box.system.balloons().empty());
    if (c.flashed) {
      EXPECT_EQ(box.system.flashes(),
                (std::vector<platform::FakeFlash>{{settings.handle(), kFlashUntilInFront}}));
      EXPECT_TRUE(flashedBeforeTheNotice);
      EXPECT_EQ(box.system.foregroundWindow(), game.window);
    } else {
      EXPECT_TRUE(box.system.flashes().empty());
      EXPECT_EQ(box.system.foregroundWindow(), settings.handle());
    }
  }
}

struct ErrorWindowCase {
  const char* what;
  bool inTray;
  bool ownWindowInFront;
};

// A stop of guarding is told whatever the balloon did: the error window
// flashes too, from the tray as well.
TEST_F(HostNoticeTest, TheErrorWindowOpeningBehindAnotherProgramIsToldOfOnce) {
  const ErrorWindowCase cases[] = {
      {"from the tray", true, false},
      {"outside the tray", false, false},
      {"with the program's own window in front", false, true},
  };
  for (const ErrorWindowCase& c : cases) {
    SCOPED_TRACE(c.what);
    startGuarding();
    if (c.inTray) hideInTray();
    system.setForeground(c.ownWindowInFront ? guard().handle() : server.window);
    const std::size_t balloons = system.balloons().size();
    const std::size_t flashes = system.flashes().size();
    std::int32_t errorWindow = 0;
    toolkit.onModal = [&](tk::Form& shown) {
      errorWindow = shown.handle();
      program.form4.Command3.click();  // "Stop"
    };
    RoutineRun run("sub =Test_timer - ");
    runInFailureFrame(program, run, [] { throw tk::overflowError(); });
    ASSERT_NE(errorWindow, 0);
    const bool toldByBalloon = system.balloons().size() > balloons;
    const bool toldByFlash = system.flashes().size() > flashes;
    EXPECT_EQ(toldByBalloon, c.inTray && !c.ownWindowInFront);
    EXPECT_EQ(toldByFlash, !c.ownWindowInFront);
    if (toldByBalloon) {
      EXPECT_EQ(
          system.balloons().back().szInfo,
          "Guarding stopped after an error. Switch to the Quellmark error window to see why.");
    }
    if (toldByFlash) {
      EXPECT_EQ(system.flashes().back(), (platform::FakeFlash{errorWindow, kFlashUntilInFront}));
    }
    EXPECT_TRUE(system.keyEvents().empty());
  }
}

struct OwnedErrorWindowCase {
  const char* what;
  bool inTray;
  bool iconGone;  // Explorer started again and is not ready: the icon is tried again
};

// Owned by the guard window for its modal display, the error window would
// have no taskbar button of its own, and from the tray the guard window has
// none either: the flash would show only on a caption behind the game, and
// with the icon gone nothing at all would tell. It keeps a button of its own,
// flashing until the host turns to it.
TEST_F(HostNoticeTest, TheErrorWindowFlashesInTheTaskbarWhileModalOverTheGuardWindow) {
  const OwnedErrorWindowCase cases[] = {
      {"from the tray", true, false},
      {"from the tray, its icon gone", true, true},
      {"outside the tray", false, false},
  };
  for (const OwnedErrorWindowCase& c : cases) {
    SCOPED_TRACE(c.what);
    startGuarding();
    if (c.inTray) hideInTray();
    if (c.iconGone) {
      system.shellReady = false;
      system.restartShell();
      toolkit.broadcastTaskbarCreated();
      ASSERT_TRUE(guard().trayAddPending());
    }
    system.setForeground(server.window);
    bool shown = false;
    toolkit.onModal = [&](tk::Form& form) {
      shown = true;
      const platform::Handle errorWindow = form.handle();
      ASSERT_NE(system.window(errorWindow), nullptr);
      EXPECT_EQ(system.window(errorWindow)->owner, guard().handle());
      EXPECT_FALSE(guard().enabled());
      EXPECT_EQ(guard().visible(), !c.inTray);
      EXPECT_TRUE(system.flashingInTaskbar(errorWindow));
      system.setForeground(errorWindow);  // the host turns to it
      EXPECT_FALSE(system.flashingInTaskbar(errorWindow));
      program.form4.Command3.click();  // "Stop"
    };
    RoutineRun run("sub =Test_timer - ");
    runInFailureFrame(program, run, [] { throw tk::overflowError(); });
    EXPECT_TRUE(shown);
    system.shellReady = true;
  }
}

// The minute between balloons holds for kick notices only: an error right
// after one is told at once, and its window flashes whatever the balloon did.
TEST_F(HostNoticeTest, AnErrorJustAfterAKickBalloonIsStillToldAndFlashes) {
  ASSERT_NO_FATAL_FAILURE(aKickBalloonFromTheTray());
  std::int32_t errorWindow = 0;
  toolkit.onModal = [&](tk::Form& shown) {
    errorWindow = shown.handle();
    program.form4.Command3.click();  // "Stop"
  };
  toolkit.advance(1000);  // well within the minute
  RoutineRun run("sub =Test_timer - ");
  runInFailureFrame(program, run, [] { throw tk::overflowError(); });
  ASSERT_NE(errorWindow, 0);
  ASSERT_EQ(system.balloons().size(), 2u);
  EXPECT_EQ(system.balloons()[1].szInfo,
            "Guarding stopped after an error. Switch to the Quellmark error window to see why.");
  EXPECT_EQ(system.flashes().back(), (platform::FakeFlash{errorWindow, kFlashUntilInFront}));
}

struct StateCase {
  int state;
  const char* what;
};

// Windows keeps balloons out of sight in full screen and presentation mode:
// the guard window comes back to the taskbar, minimized, and flashes there
// instead; the minute is not used up, so the first balloon Windows shows
// again comes at once.
TEST_F(HostNoticeTest, WhereWindowsHidesBalloonsTheGuardWindowFlashesInTheTaskbar) {
  const StateCase cases[] = {
      {platform::kQunsNotPresent, "locked, or a screen saver"},
      {platform::kQunsBusy, "a full-screen program"},
      {platform::kQunsRunningD3dFullScreen, "a Direct3D game in full screen"},
      {platform::kQunsPresentationMode, "presentation mode"},
      {platform::kQunsApp, "a Store app in full screen"},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    GameServer game(box.system, box.program);
    Form3& guard = box.program.form3;
    box.program.form1.show();
    game.run();
    game.seat(2, "Spaz");
    box.program.form1.Combo2.setListIndex(1);
    box.program.form1.Command2.click();
    guard.mnuMini.click();
    box.system.foregroundLocked = true;
    const platform::Handle notepad = box.system.addWindow("Notepad", "Untitled", 300);
    box.system.setForeground(notepad);
    box.system.notificationState = c.state;
    game.set32(2, player::hearts, 9);
    box.toolkit.advance(1000);
    EXPECT_TRUE(box.system.balloons().empty());
    EXPECT_EQ(box.system.flashes(),
              (std::vector<platform::FakeFlash>{{guard.handle(), kFlashUntilInFront}}));
    EXPECT_TRUE(guard.visible());  // its taskbar button is back ...
    EXPECT_EQ(guard.windowState(), tk::WindowState::Minimized);
    EXPECT_EQ(box.system.foregroundWindow(), notepad);  // ... without taking the front
    EXPECT_TRUE(guard.iconInTray());

    box.system.notificationState = platform::kQunsAcceptsNotifications;
    game.set32(2, player::hearts, 9);
    box.toolkit.advance(1000);
    ASSERT_EQ(box.system.balloons().size(), 1u);
    EXPECT_EQ(box.system.flashes().size(), 1u);
    guard.Command1.click();
  }
}

// Where the system cannot say whether a balloon would show (its call missing
// or failing), the host may be in full screen: the balloon goes up and the
// guard window flashes in the taskbar as well.
TEST_F(HostNoticeTest, WhereNothingSaysWhetherBalloonsShowTheGuardWindowFlashesAsWell) {
  startGuarding();
  hideInTray();
  system.setForeground(other);
  system.notificationState = platform::kQunsUnknown;
  spazCheats();
  toolkit.advance(1000);
  EXPECT_EQ(system.balloons().size() + system.hiddenBalloons().size(), 1u);
  EXPECT_EQ(system.flashes(),
            (std::vector<platform::FakeFlash>{{guard().handle(), kFlashUntilInFront}}));
  EXPECT_EQ(system.foregroundWindow(), other);
}

// The quiet time after a first log-on holds back only balloons that ask for
// it; the kick notice does not, and shows.
TEST_F(HostNoticeTest, InTheQuietTimeAfterAFirstLogOnTheBalloonShows) {
  system.notificationState = platform::kQunsQuietTime;
  aKickBalloonFromTheTray();
  EXPECT_EQ(system.balloons()[0].dwInfoFlags & platform::kNiifRespectQuietTime, 0u);
  EXPECT_TRUE(system.flashes().empty());
}

TEST_F(HostNoticeTest, ABalloonTheShellRefusesIsNotCountedAndTheGuardWindowFlashes) {
  startGuarding();
  hideInTray();
  system.setForeground(other);
  system.faults.balloonFails = true;
  spazCheats();
  toolkit.advance(1000);
  EXPECT_TRUE(system.balloons().empty());
  EXPECT_EQ(system.flashes(),
            (std::vector<platform::FakeFlash>{{guard().handle(), kFlashUntilInFront}}));
  system.faults.balloonFails = false;
  spazCheats();
  toolkit.advance(1000);
  EXPECT_EQ(system.balloons().size(), 1u);
}

struct ReasonCase {
  const char* what;
  std::function<void(platform::FakeSystem&)> arrange;
  const char* notice;       // after "Could not kick " and the name
  std::int64_t waitMs = 0;  // how long the kick waits before it is given up
};

// Each notice says what happened and then what to do, within the balloon's
// 255 characters for a name of 20.
TEST_F(HostNoticeTest, EachKickNoticeSaysWhatToDoAndFitsTheBalloon) {
  const ReasonCase cases[] = {
      {"another program in front",
       [](platform::FakeSystem& s) { s.setForeground(s.addWindow("Notepad", "Untitled", 300)); },
       ": the game was not in front. Keep the game in front while you host."},
      {"the game minimized, still in front",
       [](platform::FakeSystem& s) {
         s.setWindowMinimized(s.findWindow("DDWndClass", nullptr), true);
       },
       ": the game's window is minimized. Keep the game's window open while you host."},
      {"the game minimized, another program in front",
       [](platform::FakeSystem& s) {
         s.setWindowMinimized(s.findWindow("DDWndClass", nullptr), true);
         s.setForeground(s.addWindow("Notepad", "Untitled", 300));
       },
       ": the game's window is minimized. Keep the game's window open while you host."},
      // Alt+Tab out of a full-screen game while the command was typed: the
      // game minimized, another program in front at the press.
      {"the game minimized and another program in front just before Enter",
       [](platform::FakeSystem& s) {
         const platform::Handle other = s.addWindow("Notepad", "Untitled", 300);
         s.onCall = [&s, other](platform::SystemCall call) {
           if (call != platform::SystemCall::KeyDown) return;
           s.setWindowMinimized(s.findWindow("DDWndClass", nullptr), true);
           s.setForeground(other);
         };
       },
       ": the game's window is minimized. Keep the game's window open while you host."},
      // The host typed a letter after the command, just before Enter.
      {"the chat line typed into just before Enter",
       [](platform::FakeSystem& s) {
         s.onCall = [&s](platform::SystemCall call) {
           if (call == platform::SystemCall::KeyDown)
             s.poke8(gamelink::kVersion123.chatBuffer + 7, 'x');
         };
       },
       ": the game's chat line was in use. Let the chat line be while Quellmark guards."},
      {"a key held", [](platform::FakeSystem& s) { s.keysHeld = {platform::kVkMenu}; },
       ": Alt, Ctrl, Shift or a Windows key was held down. Let go of these keys while you host.",
       kHeldKeysWaitMs},
      {"Enter blocked", [](platform::FakeSystem& s) { s.faults.inputsTaken = 1; },
       ": Windows did not let the Enter key through. Close the program that blocks the keyboard "
       "and mouse."},
      {"the chat line unwritable",
       [](platform::FakeSystem& s) { s.faults.writesFailFromCall = s.callsMade() + 3; },
       ": the command could not be written into the game's chat line. Check that the game still "
       "runs."},
  };
  const std::string name(20, 'W');
  for (const ReasonCase& c : cases) {
    for (int action : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (action == 0 ? ", kick" : ", ban"));
      Sandbox box;
      GameServer game(box.system, box.program);
      box.program.form1.show();
      game.run();
      game.seat(2, name);
      box.program.form1.Combo3.setListIndex(action);
      box.program.form1.Command2.click();
      box.program.form3.mnuMini.click();
      game.set32(2, player::hearts, 9);
      box.toolkit.advance(150);  // the scan hands him over
      ASSERT_TRUE(box.program.form3.handOffPending());
      c.arrange(box.system);
      box.toolkit.advance(53 + c.waitMs);
      ASSERT_EQ(box.system.balloons().size(), 1u);
      const std::string& text = box.system.balloons()[0].szInfo;
      EXPECT_EQ(text,
                std::string(action == 0 ? "Could not kick " : "Could not ban ") + name + c.notice);
      EXPECT_LT(text.size(), platform::kBalloonTextField);
      box.system.faults = {};
      box.system.keysHeld.clear();
      box.program.form3.Command1.click();
    }
  }
}

// A click on a balloon leads to what it told of.
TEST_F(HostNoticeTest, AClickOnABalloonLeadsToWhatItToldOf) {
  ASSERT_NO_FATAL_FAILURE(aKickBalloonFromTheTray());
  guard().userMouseMove(kTrayBalloonClick, 0);
  EXPECT_TRUE(guard().visible());
  EXPECT_EQ(guard().windowState(), tk::WindowState::Normal);
  EXPECT_FALSE(guard().iconInTray());

  hideInTray();
  system.foregroundLocked = false;
  system.setForeground(other);
  std::int32_t errorWindow = 0;
  toolkit.onModal = [&](tk::Form& shown) {
    errorWindow = shown.handle();
    system.setForeground(other);  // it opened behind
    guard().userMouseMove(kTrayBalloonClick, 0);
    EXPECT_EQ(system.foregroundWindow(), errorWindow);
    EXPECT_FALSE(guard().visible());  // the guard window stays in the tray
    program.form4.Command3.click();
  };
  RoutineRun run("sub =Test_timer - ");
  runInFailureFrame(program, run, [] { throw tk::overflowError(); });
  ASSERT_NE(errorWindow, 0);
  ASSERT_EQ(system.balloons().size(), 2u);
}

}  // namespace
}  // namespace quellmark::testing
