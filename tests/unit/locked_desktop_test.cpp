// A locked workstation, a screen saver with password, a disconnected remote
// session: Windows takes no key press and lets no window come to the front,
// so no kick can be pressed. The guard goes on scanning and resetting, shows
// "LOCKED", counts whom it could not kick, tells nobody in balloons nobody
// sees, and tells the host once when he is back. Wine sends no session
// notifications; the twin's shell sends them as Windows does.

#include <gtest/gtest.h>

#include <functional>

#include "tests/unit/locked_desktop_fixture.h"

namespace quellmark::testing {
namespace {

TEST_F(LockedDesktopTest, TheGuardWindowHearsOfTheSessionWhileItIsLoaded) {
  EXPECT_EQ(system.sessionWindows(), std::set<platform::Handle>{guard().handle()});
  guard().Command1.click();
  EXPECT_TRUE(system.sessionWindows().empty());
  // Refused (before Remote Desktop Services run), nothing is given up later;
  // the press finds a locked desktop all the same.
  system.sessionServicesReady = false;
  form1.Command2.click();
  EXPECT_TRUE(system.sessionWindows().empty());
  guard().Command1.click();
  EXPECT_EQ(system.strayUnregistrations(), 0);
  // Asked again every second until the services are up, and given up once.
  form1.Command2.click();
  toolkit.advance(5000);
  EXPECT_TRUE(system.sessionWindows().empty());
  system.sessionServicesReady = true;
  toolkit.advance(1000);
  EXPECT_EQ(system.sessionWindows(), std::set<platform::Handle>{guard().handle()});
  system.lockSession();
  toolkit.advance(10);
  EXPECT_TRUE(guard().notices.sessionAway());
  system.unlockSession();
  guard().Command1.click();
  EXPECT_TRUE(system.sessionWindows().empty());
  EXPECT_EQ(system.strayUnregistrations(), 0);
}

TEST_F(LockedDesktopTest, KicksThatCouldNotBePressedAreToldOnceWhenTheHostIsBack) {
  system.lockSession();
  toolkit.advance(10);  // the notification arrives as a message
  cheat(2);
  toolkit.advance(1000);
  EXPECT_EQ(guard().Label2.caption(), "LOCKED");
  cheat(3);
  toolkit.advance(1000);
  cheat(2);
  toolkit.advance(1000);
  EXPECT_EQ(listed(), (std::vector<std::string>{"Spaz", "Jazz", "Spaz"}));
  EXPECT_EQ(system.peek32(server.at(2, player::hearts)), 3);  // reset all the same
  EXPECT_TRUE(server.carriedOut.empty());
  EXPECT_TRUE(system.keyEvents().empty());
  EXPECT_TRUE(system.balloons().empty());
  EXPECT_TRUE(system.hiddenBalloons().empty());
  EXPECT_TRUE(system.flashes().empty());
  EXPECT_TRUE(guard().iconInTray());

  system.unlockSession();
  toolkit.advance(10);
  ASSERT_EQ(system.balloons().size(), 1u);
  EXPECT_EQ(system.balloons()[0].szInfo,
            "While the desktop was locked, Quellmark reset 3 cheaters but could not kick them: "
            "Spaz (2), Jazz. Keep the desktop unlocked and connected while you host.");
  toolkit.advance(60000);
  EXPECT_EQ(system.balloons().size(), 1u);  // once
  // Back at the desktop, the next one is kicked.
  system.setForeground(server.window);
  cheat(3);
  toolkit.advance(1000);
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 3"});
}

TEST_F(LockedDesktopTest, ADisconnectDuringAPunishmentCountsItsCheater) {
  const bool remote[] = {true, false};
  for (bool isRemote : remote) {
    SCOPED_TRACE(isRemote ? "a remote session" : "the console");
    system.setForeground(server.window);
    const std::size_t balloons = system.balloons().size();
    // The session goes just as Enter is due.
    system.onCall = [&](platform::SystemCall call) {
      if (call != platform::SystemCall::SendInput) return;
      // Taken out of the closure before it is dropped with onCall.
      platform::FakeSystem& twin = system;
      const bool remoteSession = isRemote;
      twin.onCall = nullptr;
      twin.disconnectSession(remoteSession);
    };
    cheat(2);
    toolkit.advance(1000);
    EXPECT_EQ(guard().Label2.caption(), "LOCKED");
    EXPECT_TRUE(server.carriedOut.empty());
    EXPECT_EQ(system.balloons().size(), balloons);
    system.connectSession(isRemote);
    toolkit.advance(10);
    ASSERT_EQ(system.balloons().size(), balloons + 1);
    EXPECT_EQ(
        system.balloons().back().szInfo,
        "While the desktop was locked, Quellmark reset 1 cheater but could not kick that player: "
        "Spaz. Keep the desktop unlocked and connected while you host.");
  }
}

struct AwayCase {
  const char* what;
  // Before the scan catches him; and after his punishment ran, while it
  // waits for held keys if it does.
  std::function<void(platform::FakeSystem&)> before;
  std::function<void(platform::FakeSystem&)> meanwhile;
};

// However the desktop goes away around a kick, the command written is taken
// out again: the host's next Enter in the game would send it, against
// whoever holds the slot by then. The cheater is counted and told of when
// the host is back.
TEST_F(LockedDesktopTest, AKickGivenUpOnADesktopAwayLeavesTheChatLineAsItWas) {
  const auto lockAt = [](platform::SystemCall at, bool foregroundKept) {
    return [at, foregroundKept](platform::FakeSystem& system) {
      system.foregroundKeptWhileAway = foregroundKept;
      system.onCall = [&system, at](platform::SystemCall call) {
        if (call != at) return;
        // Taken out of the closure before it is dropped with onCall.
        platform::FakeSystem& twin = system;
        twin.onCall = nullptr;
        twin.lockSession();
      };
    };
  };
  const auto nothing = [](platform::FakeSystem&) {};
  const AwayCase cases[] = {
      {"locked before guarding began, Windows still naming the game",
       [](platform::FakeSystem& system) {
         system.onSessionChange = nullptr;
         system.foregroundKeptWhileAway = true;
         system.lockSession();
       },
       nothing},
      {"locked between the write and the press", lockAt(platform::SystemCall::KeyDown, false),
       nothing},
      {"the same, Windows still naming the game", lockAt(platform::SystemCall::KeyDown, true),
       nothing},
      {"locked as Enter goes in", lockAt(platform::SystemCall::SendInput, false), nothing},
      {"disconnected while Shift is held",
       [](platform::FakeSystem& system) { system.keysHeld = {platform::kVkShift}; },
       [](platform::FakeSystem& system) { system.disconnectSession(true); }},
      {"locked while Shift is held, Windows still naming the game",
       [](platform::FakeSystem& system) {
         system.keysHeld = {platform::kVkShift};
         system.foregroundKeptWhileAway = true;
       },
       [](platform::FakeSystem& system) { system.lockSession(); }},
  };
  const auto notifications = system.onSessionChange;
  for (const AwayCase& c : cases) {
    SCOPED_TRACE(c.what);
    system.setForeground(server.window);
    const std::vector<std::uint8_t> before = hostTyping();
    const std::size_t balloons = system.balloons().size();
    c.before(system);
    catchAndPunish(2);
    toolkit.advance(500);
    c.meanwhile(system);
    // GetAsyncKeyState reads no key on a desktop away: the wait ends at its
    // next look.
    toolkit.advance(60);
    EXPECT_FALSE(guard().handOffPending());
    EXPECT_EQ(chatState(), before);
    EXPECT_TRUE(server.carriedOut.empty());
    EXPECT_TRUE(system.enterPresses().empty());
    EXPECT_EQ(guard().notices.unpressedCount(), 1);
    EXPECT_EQ(system.openHandleCount(), 0);

    system.onCall = nullptr;
    system.keysHeld.clear();
    system.foregroundKeptWhileAway = false;
    system.onSessionChange = notifications;
    // Back is connected and unlocked alike, whichever took the desktop.
    system.connectSession(true);
    system.unlockSession();
    toolkit.advance(10);
    ASSERT_EQ(system.balloons().size(), balloons + 1);
    EXPECT_EQ(
        system.balloons().back().szInfo,
        "While the desktop was locked, Quellmark reset 1 cheater but could not kick that player: "
        "Spaz. Keep the desktop unlocked and connected while you host.");
  }
}

// Guarding that ends while the desktop is away (here the game closed) leaves
// no window to hear the host come back: the kicks it counted are not lost,
// and are told at the first press that goes in once he guards again.
TEST_F(LockedDesktopTest, KicksCountedWhenGuardingEndsWhileLockedAreToldAtTheNextPress) {
  system.lockSession();
  toolkit.advance(10);
  cheat(2);
  toolkit.advance(1000);
  ASSERT_EQ(guard().notices.unpressedCount(), 1);
  system.endGame();
  toolkit.advance(1000);
  ASSERT_FALSE(guard().loaded());
  system.unlockSession();
  toolkit.advance(10);
  EXPECT_TRUE(system.balloons().empty());

  server.run();
  server.seat(3, "Jazz");
  form1.Command2.click();
  guard().mnuMini.click();
  ASSERT_TRUE(guard().iconInTray());
  cheat(3);
  toolkit.advance(1000);
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 3"});
  ASSERT_EQ(system.balloons().size(), 1u);
  EXPECT_EQ(
      system.balloons()[0].szInfo,
      "While the desktop was locked, Quellmark reset 1 cheater but could not kick that player: "
      "Spaz. Keep the desktop unlocked and connected while you host.");
  EXPECT_EQ(guard().notices.unpressedCount(), 0);
}

// Fast User Switching and a Remote Desktop reconnect connect a locked
// session again while it is still at its lock screen: nobody sees a notice
// there, and the names wait for the unlock.
TEST_F(LockedDesktopTest, ALockedSessionConnectedAgainKeepsTheNamesTillItIsUnlocked) {
  for (bool remote : {false, true}) {
    SCOPED_TRACE(remote ? "a Remote Desktop reconnect" : "Fast User Switching");
    const std::size_t balloons = system.balloons().size();
    const std::size_t flashes = system.flashes().size();
    system.lockSession();
    system.disconnectSession(remote);
    toolkit.advance(10);
    cheat(2);
    toolkit.advance(1000);
    system.connectSession(remote);
    toolkit.advance(10);
    EXPECT_EQ(system.balloons().size(), balloons);
    EXPECT_TRUE(system.hiddenBalloons().empty());
    EXPECT_EQ(system.flashes().size(), flashes);
    cheat(3);  // still at the lock screen: reset, not kicked
    toolkit.advance(1000);
    EXPECT_EQ(guard().Label2.caption(), "LOCKED");
    EXPECT_TRUE(server.carriedOut.empty());
    EXPECT_EQ(guard().notices.unpressedCount(), 2);
    system.unlockSession();
    toolkit.advance(10);
    ASSERT_EQ(system.balloons().size(), balloons + 1);
    EXPECT_EQ(system.balloons().back().szInfo,
              "While the desktop was locked, Quellmark reset 2 cheaters but could not kick them: "
              "Spaz, Jazz. Keep the desktop unlocked and connected while you host.");
  }
}

// Not in the tray, or with balloons hidden, the notice is a flash as any.
TEST_F(LockedDesktopTest, BackAtTheDesktopWithBalloonsHiddenTheGuardWindowFlashes) {
  system.lockSession();
  toolkit.advance(10);
  cheat(2);
  toolkit.advance(1000);
  system.notificationState = platform::kQunsBusy;
  system.unlockSession();
  toolkit.advance(10);
  EXPECT_TRUE(system.balloons().empty());
  EXPECT_EQ(system.flashes(), (std::vector<platform::FakeFlash>{{guard().handle(), 0xF}}));
  EXPECT_TRUE(guard().visible());
}

// The balloon holds 255 characters: the names that do not fit are counted,
// and the notice reaches the host whole, its advice at the end included.
TEST_F(LockedDesktopTest, AsManyNamesAsFitAndTheCountOfTheRest) {
  system.lockSession();
  toolkit.advance(10);
  for (int i = 0; i < 30; ++i) guard().notices.countUnpressed("Player" + std::to_string(i));
  const std::string notice = guard().notices.unpressedNotice("kick");
  system.unlockSession();
  toolkit.advance(10);
  ASSERT_EQ(system.balloons().size(), 1u);
  const std::string& text = system.balloons()[0].szInfo;
  EXPECT_EQ(text, notice);
  EXPECT_LT(text.size(), platform::kBalloonTextField);
  EXPECT_NE(text.find("reset 30 cheaters"), std::string::npos);
  EXPECT_NE(text.find("Player0, Player1"), std::string::npos);
  EXPECT_NE(text.find(" more. Keep the desktop unlocked"), std::string::npos);
  EXPECT_EQ(text.find("Player29"), std::string::npos);
}

struct NoticeLengthCase {
  int players;  // each with a name of 20 characters, the longest the game has
  int timesEach;
  const char* action;
};

// However many players and however often each, the notice holds the balloon's
// 255 characters, and every player is either named or counted.
TEST_F(LockedDesktopTest, TheNoticeFitsTheBalloonWithNamesOfTwentyCharacters) {
  const NoticeLengthCase cases[] = {
      {1, 1, "kick"}, {1, 99, "ban"},   {3, 1, "kick"},  {4, 12, "kick"},
      {5, 1, "ban"},  {6, 100, "kick"}, {32, 1, "kick"}, {32, 999, "ban"},
  };
  for (const NoticeLengthCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.players) + " players, " + std::to_string(c.timesEach) +
                 " times each, " + c.action);
    HostNotices notices(program, guard());
    for (int time = 0; time < c.timesEach; ++time) {
      for (int player = 0; player < c.players; ++player) {
        notices.countUnpressed(std::string(18, 'A' + player % 26) + std::to_string(10 + player));
      }
    }
    const std::string text = notices.unpressedNotice(c.action);
    EXPECT_LT(text.size(), platform::kBalloonTextField);
    int named = 0;
    for (int player = 0; player < c.players; ++player) {
      if (text.find(std::string(18, 'A' + player % 26) + std::to_string(10 + player)) !=
          std::string::npos) {
        ++named;
      }
    }
    EXPECT_GE(named, 1);
    const std::string more = " and " + std::to_string(c.players - named) + " more.";
    EXPECT_EQ(named == c.players, text.find(" more.") == std::string::npos);
    if (named < c.players) {
      EXPECT_NE(text.find(more), std::string::npos);
    }
    const int count = c.players * c.timesEach;
    EXPECT_NE(
        text.find("reset " + std::to_string(count) + (count == 1 ? " cheater " : " cheaters ")),
        std::string::npos);
  }
}

// An error while the desktop is locked stops guarding all the same; its
// balloon would be hidden, so its window flashes until the host turns to it.
TEST_F(LockedDesktopTest, AnErrorOnALockedDesktopFlashesTheErrorWindow) {
  system.lockSession();
  toolkit.advance(10);
  std::int32_t errorWindow = 0;
  toolkit.onModal = [&](tk::Form& shown) {
    errorWindow = shown.handle();
    program.form4.Command3.click();
  };
  server.set32(2, player::inUse, 1);
  system.faults.readThrows = true;
  toolkit.advance(1000);
  system.faults.readThrows = false;
  ASSERT_NE(errorWindow, 0);
  EXPECT_TRUE(system.balloons().empty());
  EXPECT_EQ(system.flashes().back(), (platform::FakeFlash{errorWindow, 0xF}));
}

}  // namespace
}  // namespace quellmark::testing
