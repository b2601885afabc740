// The road of a cheater through a whole guard session on the virtual clock:
// caught, punished once, and guarding going on afterwards.

#include <gtest/gtest.h>

#include "tests/unit/server_fixture.h"

namespace quellmark::testing {
namespace {

class CheaterSessionTest : public ServerTest {
 protected:
  void SetUp() override {
    form1.show();
    server.run();
    server.seat(1, "Host");
  }
  // A session every 0.1 s whose first scan, at 100 ms, hands a cheater over.
  void startWithACheaterHandedOver() {
    form1.Combo2.setListIndex(0);
    server.seat(2, "Spaz");
    server.set32(2, player::hearts, 9);
    form1.Command2.click();
    toolkit.advance(100);
    ASSERT_TRUE(guard().handOffPending());
  }
};

TEST_F(CheaterSessionTest, ACheaterPresentAtStartIsKickedExactlyOnce) {
  for (bool safeMode : {false, true}) {
    for (int refresh = 0; refresh <= 5; ++refresh) {
      SCOPED_TRACE(std::string(safeMode ? "Safe Mode, " : "") + "refresh entry " +
                   std::to_string(refresh));
      Sandbox box;
      GameServer game(box.system, box.program);
      Form1& settings = box.program.form1;
      settings.show();
      game.run();
      game.seat(1, "Host");
      game.seat(4, "Jazz");
      game.set32(4, player::hearts, 9);
      settings.Combo2.setListIndex(refresh);
      settings.Check22.setValue(safeMode ? 1 : 0);
      const auto guardFor = [&](int ms) {
        box.toolkit.advance(ms);
        box.program.form3.Command1.click();
      };
      box.toolkit.onModal = [&](tk::Form&) { guardFor(3000); };
      settings.Command2.click();
      if (!safeMode) guardFor(3000);
      EXPECT_EQ(game.carriedOut, std::vector<std::string>{"kick 4"});
      EXPECT_EQ(box.system.enterPresses().size(), 1u);
      EXPECT_EQ(settings.List1.items(), std::vector<std::string>{"Jazz"});
      EXPECT_EQ(box.system.openHandleCount(), 0);
      EXPECT_TRUE(box.toolkit.messageBoxes().empty());
    }
  }
}

TEST_F(CheaterSessionTest, ACheatIsPunishedAndGuardingGoesOnAtItsRhythm) {
  form1.Combo2.setListIndex(0);  // every 0.1 s
  server.seat(2, "Spaz");
  form1.Command2.click();
  toolkit.advance(1000);
  EXPECT_TRUE(server.carriedOut.empty());
  server.set32(2, player::coins, 5);
  form1.Check17.setValue(1);  // read on the next run, as every setting is
  toolkit.advance(100);       // the next scan catches him
  EXPECT_TRUE(guard().handOffPending());
  EXPECT_FALSE(guard().Timer1.enabled());
  toolkit.advance(53);
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 2"});
  toolkit.advance(150);
  EXPECT_FALSE(guard().Timer1.enabled());
  toolkit.advance(1);  // Timer5's scan guards on at the refresh rhythm
  EXPECT_TRUE(guard().Timer1.enabled());
  EXPECT_EQ(toolkit.dueTime(guard().Timer1), toolkit.now() + 100);
  EXPECT_EQ(guard().Label2.caption(), "ON GUARD");
  guard().Command1.click();
}

// The host's idle hold and InstaGib are for the whole session: a kick must not
// end either.
TEST_F(CheaterSessionTest, TheIdleServerAndInstaGibRunOnThroughAHandOffAndAPunishment) {
  form1.Check1.setValue(1);   // Idle server, as Quellmark: the host is held at 3 hearts
  form1.Check19.setValue(1);  // InstaGib: everyone else at 1
  server.seat(3, "Jazz");
  startWithACheaterHandedOver();  // at 100 ms, after the first idle tick
  // Both are undone between their ticks; only ticks of theirs set them again.
  const auto undo = [&] {
    server.set32(1, player::hearts, 0);
    server.set32(3, player::hearts, 3);
  };
  const auto heldAgain = [&] {
    return system.peek32(server.at(1, player::hearts)) == 3 &&
           system.peek32(server.at(3, player::hearts)) == 1;
  };
  undo();
  toolkit.advance(53);  // the punishment, at 153 ms
  ASSERT_EQ(server.carriedOut, std::vector<std::string>{"kick 2"});
  EXPECT_FALSE(heldAgain());
  toolkit.advance(150);  // the idle ticks at 196 and 294 ms, InstaGib's at 257 ms
  EXPECT_TRUE(heldAgain()) << "after the hand-off and the punishment";
  toolkit.advance(1);  // Timer5's scan
  undo();
  toolkit.advance(260);
  EXPECT_TRUE(heldAgain()) << "after the scan that followed";
  EXPECT_TRUE(guard().Timer3.enabled());
  EXPECT_TRUE(guard().InstaGib.enabled());
  guard().Command1.click();
}

TEST_F(CheaterSessionTest, StoppingWhileACheaterIsHandedOverClosesHisHandle) {
  startWithACheaterHandedOver();
  EXPECT_EQ(system.openHandleCount(), 1);
  guard().Command1.click();
  EXPECT_EQ(system.openHandleCount(), 0);
  toolkit.advance(1000);
  EXPECT_TRUE(server.carriedOut.empty());
  EXPECT_TRUE(system.enterPresses().empty());
}

TEST_F(CheaterSessionTest, WhileAHandOffIsPendingAScanDoesNothingAtAll) {
  startWithACheaterHandedOver();
  const int opened = system.handlesOpened();
  const std::string handle = guard().PHandTXT.text();
  system.takeReads();
  system.takeWrites();
  toolkit.advance(51);  // Timer4 and Timer5 come due before the punishment
  EXPECT_EQ(system.handlesOpened(), opened);
  EXPECT_TRUE(system.takeReads().empty());
  EXPECT_TRUE(system.takeWrites().empty());
  EXPECT_EQ(guard().PHandTXT.text(), handle);
  EXPECT_FALSE(guard().Timer1.enabled());
  EXPECT_TRUE(guard().Timer2.enabled());
  guard().Command1.click();
}

struct VersionCase {
  int selected;
  std::uint8_t signature;
  const char* told;  // null: the session starts
};

TEST(StartVersion, StartRefusesAGameOfTheOtherVersion) {
  const VersionCase cases[] = {
      {0, 0xE8, "The game is version 1.24 (TSF). Select it under JJ2 Version, or press Auto."},
      {1, 0xC0, "The game is version 1.23. Select it under JJ2 Version, or press Auto."},
      {0, 0xC0, nullptr},
      {1, 0xE8, nullptr},
      {0, 0x42, nullptr},
      {1, 0x00, nullptr},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + " / " + std::to_string(c.signature));
    Sandbox box;
    Form1& settings = box.program.form1;
    settings.show();
    GameServer game(box.system, box.program);
    game.run(c.selected);
    box.system.poke8(gamelink::kVersionSignature, c.signature);
    settings.Check1.setValue(1);  // a passing start writes the idle preparation
    box.system.takeWrites();
    settings.Command2.click();
    EXPECT_EQ(box.program.form3.loaded(), c.told == nullptr);
    if (c.told != nullptr) {
      EXPECT_EQ(box.toolkit.messageBoxes(), (std::vector<tk::MessageBoxCall>{{c.told, "Error"}}));
      EXPECT_TRUE(box.system.takeWrites().empty());
      EXPECT_EQ(settings.gameVersion(), c.selected);
    }
    EXPECT_EQ(box.system.openHandleCount(), 0);
    box.program.form3.HaltGuard();
  }
}

}  // namespace
}  // namespace quellmark::testing
