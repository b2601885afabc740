// What a kick finds at its press, with no notification to go by: a desktop
// away that Windows told nobody of, or the host back after an unlock the
// program never heard.

#include <gtest/gtest.h>

#include "tests/unit/locked_desktop_fixture.h"

namespace quellmark::testing {
namespace {

// The unlock's notification missed: the game in front on the host's own,
// connected desktop at a kick is the host back, and the kick goes in.
TEST_F(LockedDesktopTest, AMissedUnlockEndsAtTheNextKickThatFindsTheHostBack) {
  system.lockSession();
  toolkit.advance(10);
  catchAndPunish(2);
  ASSERT_EQ(guard().Label2.caption(), "LOCKED");
  const auto hear = system.onSessionChange;
  system.onSessionChange = nullptr;
  system.unlockSession();
  system.onSessionChange = hear;
  system.setForeground(server.window);
  cheat(3);
  toolkit.advance(1000);
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 3"});
  EXPECT_FALSE(guard().notices.sessionAway());
  EXPECT_EQ(guard().Label2.caption(), "ON GUARD");
  ASSERT_EQ(system.balloons().size(), 1u);  // the cheater not kicked meanwhile
  EXPECT_NE(system.balloons()[0].szInfo.find("Spaz"), std::string::npos);
}

// Windows may go on naming the game as the window in front: the lock the
// notification told of keeps the command out of the chat line all the same,
// where the host would find it half-typed.
TEST_F(LockedDesktopTest, ALockedDesktopThatStillNamesTheGameGetsNoCommand) {
  system.foregroundKeptWhileAway = true;
  system.lockSession();
  toolkit.advance(10);
  ASSERT_EQ(system.foregroundWindow(), server.window);
  cheat(2);
  toolkit.advance(150);
  system.takeWriteRecords();
  toolkit.advance(53);
  EXPECT_TRUE(system.takeWriteRecords().empty());
  EXPECT_EQ(guard().Label2.caption(), "LOCKED");
  EXPECT_EQ(guard().notices.unpressedCount(), 1);
  EXPECT_TRUE(system.keyEvents().empty());
}

// No notification comes for a desktop locked before guarding began: the
// press finds no window in front, and the first press that goes in again
// says the host is back.
TEST_F(LockedDesktopTest, ADesktopLockedBeforeGuardingIsFoundAtThePress) {
  system.onSessionChange = nullptr;  // the notifications are lost
  system.lockSession();
  form1.Combo3.setListIndex(1);  // "Ban"
  cheat(2);
  for (int waited = 0; waited < 2000 && !guard().handOffPending(); waited += 10) {
    toolkit.advance(10);  // till the scan catches him
  }
  ASSERT_TRUE(guard().handOffPending());
  toolkit.advance(53);  // and his punishment runs
  EXPECT_EQ(guard().Label2.caption(), "LOCKED");
  toolkit.advance(1000);
  EXPECT_EQ(guard().Label2.caption(), "ON GUARD");  // no notification said the session is locked
  EXPECT_TRUE(system.balloons().empty());
  system.unlockSession();
  cheat(3);
  toolkit.advance(1000);
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"ban 3"});
  ASSERT_EQ(system.balloons().size(), 1u);
  EXPECT_EQ(
      system.balloons()[0].szInfo,
      "While the desktop was locked, Quellmark reset 1 cheater but could not ban that player: "
      "Spaz. Keep the desktop unlocked and connected while you host.");
}

// For a moment while a window loses the activation Windows names none in
// front, on the host's own desktop: the kick given up is told as any other.
TEST_F(LockedDesktopTest, NoWindowInFrontOnTheHostsOwnDesktopIsToldAsAnyKickGivenUp) {
  caught(2);
  system.setForeground(0);
  toolkit.advance(53);
  EXPECT_EQ(guard().Label2.caption(), "ERROR");
  EXPECT_EQ(guard().notices.unpressedCount(), 0);
  ASSERT_EQ(system.balloons().size(), 1u);
  EXPECT_EQ(system.balloons()[0].szInfo,
            "Could not kick Spaz: the game was not in front. Keep the game in front while you "
            "host.");
}

// The wait for held keys ends when the desktop goes (no key reads as held
// there): Enter is not even tried on a locked desktop that still names the
// game, since what a lock screen does with a key is not ours to know.
TEST_F(LockedDesktopTest, ALockDuringTheWaitForHeldKeysTriesNoPress) {
  const std::vector<std::uint8_t> before = hostTyping();
  system.keysHeld = {platform::kVkShift};
  catchAndPunish(2);
  toolkit.advance(300);
  ASSERT_TRUE(guard().handOffPending());
  system.foregroundKeptWhileAway = true;
  system.lockSession();
  int sendInputs = 0;
  system.onCall = [&sendInputs](platform::SystemCall call) {
    if (call == platform::SystemCall::SendInput) ++sendInputs;
  };
  toolkit.advance(60);
  system.onCall = nullptr;
  EXPECT_FALSE(guard().handOffPending());
  EXPECT_EQ(sendInputs, 0);
  EXPECT_EQ(chatState(), before);
  EXPECT_EQ(guard().Label2.caption(), "LOCKED");
  EXPECT_EQ(guard().notices.unpressedCount(), 1);
  EXPECT_EQ(system.openHandleCount(), 0);
}

// A session disconnected while no window heard it (a guard window loaded
// again by the error window's restart, or before the notifications were
// registered): its input desktop still opens as ours, and only the
// connection state tells that nobody is there.
TEST_F(LockedDesktopTest, ADisconnectedSessionHeardOfByNoNotificationIsFoundAtThePress) {
  system.onSessionChange = nullptr;
  system.disconnectSession(true);
  ASSERT_TRUE(system.inputDesktopIsOurs());
  cheat(2);
  toolkit.advance(1000);
  EXPECT_EQ(guard().notices.unpressedCount(), 1);
  EXPECT_TRUE(system.flashes().empty());
  EXPECT_TRUE(system.hiddenBalloons().empty());
  EXPECT_TRUE(server.carriedOut.empty());
}

}  // namespace
}  // namespace quellmark::testing
