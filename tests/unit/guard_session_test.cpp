#include <gtest/gtest.h>

#include "common/runtime_error.h"
#include "tests/unit/program_fixture.h"
#include "tests/unit/server_fixture.h"

namespace quellmark::testing {
namespace {

namespace player = gamelink::player;

class GuardSessionTest : public ProgramTest {
 protected:
  void SetUp() override { form1.show(); }
  Form3& guard() { return program.form3; }
  std::vector<tk::Timer*> guardTimers() {
    return {&guard().Timer1, &guard().Timer2,   &guard().Timer3, &guard().Timer4,
            &guard().Timer5, &guard().InstaGib, &guard().Timer6, &guard().Timer7};
  }
  bool anyGuardTimerEnabled() {
    for (tk::Timer* timer : guardTimers()) {
      if (timer->enabled()) return true;
    }
    return false;
  }
  // Each scan run opens the game once.
  int scans() const { return system.handlesOpened(); }
};

struct CheckCase {
  const char* what;
  bool game;
  bool openFails;
  std::vector<std::uint8_t> serverRunning;  // the bytes from ServerRunning on
  std::int32_t mode;
  std::vector<tk::MessageBoxCall> told;
};

TEST_F(GuardSessionTest, StartChecksTheGameInOrderAndSaysWhatIsWrong) {
  const std::vector<tk::MessageBoxCall> noGame{{"Please run Jazz Jackrabbit 2 first.", "Error!"}};
  const std::vector<tk::MessageBoxCall> notRunning{{"Server not running.", "Error"}};
  const std::vector<tk::MessageBoxCall> notMultiplayer{{"Game not multiplayer game.", "Error"}};
  const CheckCase cases[] = {
      {"no game", false, false, {}, 0, noGame},
      {"server not running", true, false, {0}, 1, notRunning},
      {"neither running nor multiplayer: the server is checked first", true, false, {0}, 0,
       notRunning},
      {"only the first byte of the flag counts", true, false, {0, 1, 1, 1}, 1, notRunning},
      {"the open fails: nothing reads, so no server", true, true, {1}, 1, notRunning},
      {"mode 0", true, false, {1}, 0, notMultiplayer},
      {"mode 6", true, false, {1}, 6, notMultiplayer},
      {"mode -5", true, false, {1}, -5, notMultiplayer},
      {"mode 1", true, false, {1, 0, 0, 0}, 1, {}},
      {"mode 5", true, false, {1}, 5, {}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.program.form1.show();
    box.program.form1.Check1.userClick();  // idle: a passing start writes
    if (c.game) {
      box.system.startGame();
      box.system.poke32(gamelink::kVersion123.gameMode, c.mode);
      box.system.poke(platform::FakeSystem::kGameProcessId, gamelink::kVersion123.serverRunning,
                      c.serverRunning);
      box.system.faults.openFails = c.openFails;
    }
    box.system.takeWrites();
    box.program.form1.Command2.click();
    EXPECT_EQ(box.toolkit.messageBoxes(), c.told);
    EXPECT_EQ(box.program.form3.loaded(), c.told.empty());
    if (!c.told.empty()) {
      EXPECT_TRUE(box.system.takeWrites().empty());
    }
    EXPECT_EQ(box.system.openHandleCount(), 0);
  }
}

TEST_F(GuardSessionTest, IdleServerStartsTheHostWithoutShieldAndFlight) {
  startServer();
  const gamelink::Address shield = gamelink::slotAddress(gamelink::kVersion123, 1, player::shield);
  const gamelink::Address fly = gamelink::slotAddress(gamelink::kVersion123, 1, player::flyMode);
  // Upper bytes set in both: a write narrower than four bytes would leave them.
  system.poke32(shield, 0x01010106);
  system.poke32(fly, -1);
  form1.Command2.click();  // not idle: nothing written
  EXPECT_TRUE(system.takeWrites().empty());
  guard().Command1.click();

  form1.Check1.userClick();
  form1.Command2.click();
  EXPECT_EQ(system.takeWrites(), (std::vector<gamelink::Address>{shield, fly}));
  EXPECT_EQ(system.peek32(shield), 0);
  EXPECT_EQ(system.peek32(fly), 0);
}

// The idle server's Spectator type leaves the host a shield of 5, 6 or 7 and
// flight, which stay after Stop. A start without "Idle server" clears those,
// or the first scan would take the host for a cheater over them; any other
// shield is the game's and is left to the scan.
TEST_F(GuardSessionTest, AStartClearsTheIdleServersSpectatorShieldAndFlightLeftBehind) {
  struct Case {
    std::int32_t shield;
    bool cleared;
  };
  const Case cases[] = {{5, true},  {6, true},  {7, true},           {0, false}, {1, false},
                        {4, false}, {8, false}, {0x01010106, false}, {-1, false}};
  const gamelink::Address shield = gamelink::slotAddress(gamelink::kVersion123, 1, player::shield);
  const gamelink::Address fly = gamelink::slotAddress(gamelink::kVersion123, 1, player::flyMode);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shield);
    Sandbox box;
    GameServer game(box.system, box.program);
    box.program.form1.show();
    game.run();
    game.seat(1, "Host");
    box.system.poke32(shield, c.shield);
    box.system.poke32(fly, -1);
    box.system.takeWrites();
    box.program.form1.Command2.click();
    const std::vector<gamelink::Address> written = box.system.takeWrites();
    if (c.cleared) {
      EXPECT_EQ(written, (std::vector<gamelink::Address>{shield, fly}));
      EXPECT_EQ(box.system.peek32(shield), 0);
      EXPECT_EQ(box.system.peek32(fly), 0);
      box.toolkit.advance(300);  // the first scans
      EXPECT_TRUE(box.program.form3.loaded());
      EXPECT_TRUE(box.toolkit.messageBoxes().empty());
    } else {
      EXPECT_TRUE(written.empty());
      EXPECT_EQ(box.system.peek32(shield), c.shield);
    }
    if (box.program.form3.loaded()) box.program.form3.Command1.click();
  }
}

TEST_F(GuardSessionTest, IdleServerWritesAtTheNewerVersionsAddresses) {
  startServer(1);
  form1.Combo1.userSelect(1);
  form1.Check1.userClick();
  form1.Command2.click();
  EXPECT_EQ(system.takeWrites(),
            (std::vector<gamelink::Address>{0x5C896C, 0x5C8588}));
}

TEST_F(GuardSessionTest, ASessionOpensTheGuardWindowAndScansAt150And151Ms) {
  startServer();
  form1.Command2.click();
  EXPECT_FALSE(form1.visible());
  EXPECT_TRUE(guard().visible());
  EXPECT_FALSE(guard().modal());
  EXPECT_EQ(guard().caption(), "Quellmark server");
  EXPECT_EQ(guard().Label2.caption(), "INITIATING");
  EXPECT_EQ(guard().Command3.caption(), "MENU");
  EXPECT_EQ(guard().Timer1.interval(), 5000);
  EXPECT_FALSE(guard().Timer3.enabled());
  EXPECT_FALSE(guard().InstaGib.enabled());
  const int before = scans();
  toolkit.advance(149);
  EXPECT_EQ(scans(), before);
  toolkit.advance(1);
  EXPECT_EQ(scans(), before + 1);
  EXPECT_EQ(guard().Label2.caption(), "ON GUARD");
  toolkit.advance(1);
  EXPECT_EQ(scans(), before + 2);
  EXPECT_FALSE(guard().Timer4.enabled());
  EXPECT_FALSE(guard().Timer5.enabled());
  EXPECT_TRUE(guard().Timer1.enabled());
  toolkit.advance(5000 - 151);
  EXPECT_EQ(scans(), before + 3);  // the refresh rhythm from "Start" on
}

TEST_F(GuardSessionTest, TheRefreshTimeSetsTheScanRhythm) {
  const std::pair<int, int> settings[] = {{0, 100}, {1, 1000}, {3, 10000}, {4, 30000}, {5, 60000}};
  startServer();
  for (const auto& [entry, interval] : settings) {
    form1.Combo2.userSelect(entry);
    form1.Command2.click();
    EXPECT_EQ(guard().Timer1.interval(), interval);
    EXPECT_EQ(toolkit.dueTime(guard().Timer1), toolkit.now() + interval);
    guard().Command1.click();
  }
}

TEST_F(GuardSessionTest, IdleServerAndInstaGibEnableTheirTimersAtLoad) {
  startServer();
  form1.Check1.userClick();
  form1.Check19.userClick();
  form1.Command2.click();
  EXPECT_TRUE(guard().Timer3.enabled());
  EXPECT_EQ(guard().Timer3.interval(), 98);
  EXPECT_TRUE(guard().InstaGib.enabled());
  EXPECT_EQ(guard().InstaGib.interval(), 257);
}

TEST_F(GuardSessionTest, SafeModeKeepsTheSettingsInSightUnderAModalGuardWindow) {
  startServer();
  program.cheaterListWindow().show();
  form1.Check22.userClick();
  std::vector<int> scanTimes;
  toolkit.onModal = [&](tk::Form& shown) {
    ASSERT_EQ(&shown, &guard());
    EXPECT_TRUE(form1.visible());
    EXPECT_FALSE(form1.enabled());
    EXPECT_FALSE(program.form5.visible());
    EXPECT_EQ(guard().Command3.caption(), "STOP");
    EXPECT_EQ(guard().Command3.tooltip(), "Stop Quellmark server");
    const std::int64_t start = toolkit.now();
    for (int ms = 0; ms < 400; ++ms) {
      const int before = scans();
      toolkit.advance(1);
      if (scans() != before) scanTimes.push_back(static_cast<int>(toolkit.now() - start));
    }
    guard().Command3.click();  // "STOP" stops at once
  };
  form1.Command2.click();  // returns when the guard window closes
  EXPECT_EQ(scanTimes, (std::vector<int>{151, 300}));
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.enabled());
  EXPECT_TRUE(form1.visible());
}

TEST_F(GuardSessionTest, StopHaltsEverythingAndBringsTheSettingsBack) {
  startServer();
  for (bool byEscape : {false, true}) {
    form1.Check1.setValue(1);
    form1.Check19.setValue(1);
    form1.Command2.click();
    program.cheaterListWindow().show();
    toolkit.advance(200);
    const std::size_t trayCalls = system.trayCalls().size();
    if (byEscape) {
      guard().userPressedEscape();
    } else {
      guard().Command1.click();
    }
    EXPECT_FALSE(anyGuardTimerEnabled());
    EXPECT_FALSE(guard().loaded());
    ASSERT_EQ(system.trayCalls().size(), trayCalls + 1);
    EXPECT_EQ(system.trayCalls().back().message, platform::kNimDelete);
    EXPECT_FALSE(program.form5.visible());
    EXPECT_TRUE(form1.visible());
    const int before = scans();
    toolkit.advance(20000);
    EXPECT_EQ(scans(), before);
  }
  form1.Command2.click();
  EXPECT_EQ(guard().Label2.caption(), "INITIATING");
  EXPECT_EQ(guard().PHandTXT.text(), "0");
}

struct EndCase {
  const char* what;
  std::function<void(platform::FakeSystem&)> happen;
};

TEST_F(GuardSessionTest, TheSessionEndsSilentlyWhenTheGameStopsServing) {
  const EndCase cases[] = {
      {"game closed", [](platform::FakeSystem& s) { s.endGame(); }},
      {"open fails", [](platform::FakeSystem& s) { s.faults.openFails = true; }},
      {"no longer multiplayer",
       [](platform::FakeSystem& s) { s.poke32(gamelink::kVersion123.gameMode, 0); }},
      {"server stopped",
       [](platform::FakeSystem& s) { s.poke8(gamelink::kVersion123.serverRunning, 0); }},
      {"gone between look-up and open", [](platform::FakeSystem& s) { s.faults.vanishAfterCalls = 3; }},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.program.form1.show();
    box.program.form1.Combo2.userSelect(0);
    box.system.startGame();
    box.system.poke32(gamelink::kVersion123.gameMode, 1);
    box.system.poke8(gamelink::kVersion123.serverRunning, 1);
    box.program.form1.Command2.click();
    box.toolkit.advance(300);
    ASSERT_TRUE(box.program.form3.visible());
    c.happen(box.system);
    box.toolkit.advance(100);
    EXPECT_FALSE(box.program.form3.loaded());
    EXPECT_TRUE(box.program.form1.visible());
    EXPECT_TRUE(box.toolkit.messageBoxes().empty());
    EXPECT_EQ(box.system.openHandleCount(), 0);
    for (tk::Timer* timer : {&box.program.form3.Timer1, &box.program.form3.Timer4, &box.program.form3.Timer5}) {
      EXPECT_FALSE(timer->enabled());
    }
  }
}

TEST_F(GuardSessionTest, TryAgainStartsAsStartDoes) {
  startServer();
  form1.TryAgain();
  EXPECT_TRUE(guard().visible());
  guard().DieForm();
  EXPECT_FALSE(guard().loaded());
  EXPECT_EQ(guard().Label2.caption(), "STOPPING");
}

}  // namespace
}  // namespace quellmark::testing
