// A locked workstation, a screen saver with password, a disconnected remote
// session: Windows takes no key press and lets no window come to the front,
// so no kick can be pressed. The guard goes on scanning and resetting, shows
// "LOCKED", counts whom it could not kick, tells nobody in balloons nobody
// sees, and tells the host once when he is back. Wine sends no session
// notifications; the twin's shell sends them as Windows does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/unit/server_fixture.h"

namespace quellmark::testing {
namespace {

class LockedDesktopTest : public ServerTest {
 protected:
  void SetUp() override {
    form1.show();
    server.run();
    server.seat(1, "Host");
    server.seat(2, "Spaz");
    server.seat(3, "Jazz");
    form1.Combo2.setListIndex(1);  // a scan every second
    form1.Command2.click();
    ASSERT_TRUE(guard().visible());
    guard().mnuMini.click();
    ASSERT_TRUE(guard().iconInTray());
  }
  void cheat(int slot) { server.set32(slot, player::hearts, 9); }
  // The scan catches him and hands him over.
  void caught(int slot) {
    cheat(slot);
    for (int waited = 0; waited < 2000 && !guard().handOffPending(); waited += 10) {
      toolkit.advance(10);
    }
    ASSERT_TRUE(guard().handOffPending());
  }
  // The scan catches him, and his punishment runs.
  void catchAndPunish(int slot) {
    caught(slot);
    toolkit.advance(53);
  }
  // What the host was typing into the game's chat line, and letcount with it.
  std::vector<std::uint8_t> hostTyping() {
    std::vector<std::uint8_t> line(gamelink::kChatLineBytes, 0);
    const std::string typed = "brb";
    std::copy(typed.begin(), typed.end(), line.begin());
    system.poke(platform::FakeSystem::kGameProcessId, server.set().chatBuffer, line);
    system.poke16(server.set().letcount, 13);
    return chatState();
  }
  std::vector<std::uint8_t> chatState() {
    std::vector<std::uint8_t> state = server.chatLine(gamelink::kChatLineBytes);
    const std::vector<std::uint8_t> letcount = system.peek(server.set().letcount, 2);
    state.insert(state.end(), letcount.begin(), letcount.end());
    return state;
  }
  std::vector<std::string> listed() const { return form1.List1.items(); }
};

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
