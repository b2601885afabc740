// The host away from the program, in the real program beside the stand-in:
// a click on a balloon, and a locked session. Wine locks no session and
// sends no WM_WTSSESSION_CHANGE, so the test posts the message the system
// would send to the registered guard window.

#include <gtest/gtest.h>

#include "gamelink/address_set.h"
#include "platform/system.h"
#include "tests/e2e/foreground_thief.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/mouse_driver.h"
#include "tests/e2e/quellmark_session.h"
#include "tests/e2e/shown_tip.h"
#include "tests/e2e/standin_log.h"
#include "ui/guard_messages.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
namespace player = gamelink::player;

constexpr WPARAM kMinimize = quellmark::kMinimizeCommand;
constexpr WPARAM kTrayStop = quellmark::kTrayStopCommand;
constexpr UINT kTrayCallback = quellmark::kTrayCallbackMessage;
constexpr LPARAM kBalloonClick = quellmark::kTrayBalloonClick;
// The session's events, as the program names them.
constexpr WPARAM kSessionLock = platform::kWtsSessionLock;
constexpr WPARAM kSessionUnlock = platform::kWtsSessionUnlock;
constexpr WPARAM kConsoleConnect = platform::kWtsConsoleConnect;
constexpr WPARAM kConsoleDisconnect = platform::kWtsConsoleDisconnect;

class HostAwayE2E : public QuellmarkSession {
 protected:
  std::uint32_t at(int slot, const gamelink::Field& field) {
    return gamelink::slotAddress(gamelink::kVersion123, slot, field);
  }
  HWND guardInTheTray(HWND settings) {
    chooseFastestScan(settings);
    HWND guard = startGuarding(settings);
    if (guard == nullptr) return nullptr;
    waitUntil([&] { return guardStatus(guard) == "ON GUARD"; });
    PostMessageA(guard, WM_COMMAND, kMinimize, 0);
    waitUntil([&] { return !isVisible(guard) && trayShown(); });
    return guard;
  }
};

TEST_F(HostAwayE2E, AClickOnTheBalloonOfACheaterNotKickedBringsTheGuardWindowBack) {
  startGame("--version 1.23 --player 1 Host");
  HWND settings = startTool();
  HWND guard = guardInTheTray(settings);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(trayShown());
  PostMessageA(guard, kTrayCallback, 0, kBalloonClick);
  EXPECT_TRUE(waitUntil([&] { return isVisible(guard) && !IsIconic(guard); }));
  EXPECT_TRUE(waitUntil([] { return !trayShown(); }));
  pressKey(guard, VK_ESCAPE);
}

TEST_F(HostAwayE2E, WhileTheSessionIsLockedCheatersAreResetNotKickedAndToldOfOnceBack) {
  const std::string log = freshLogPath("locked.log");
  startGame("--version 1.23 --log " + log + " --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  GameMemory memory(game.id());
  HWND guard = guardInTheTray(settings);
  ASSERT_NE(guard, nullptr);
  {
    // The lock screen holds the front: the game is not in it, which a kick
    // finding it there would take for the host back.
    ForegroundThief lockScreen;
    PostMessageA(guard, WM_WTSSESSION_CHANGE, kSessionLock, 0);
    EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "LOCKED"; }));
    memory.write32(at(2, player::hearts), 8);
    EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::hearts)) == 3; }));
    settle(milliseconds(500));  // long enough for a kick, were there one
    EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
    EXPECT_TRUE(eventsOfKind(readStandinLog(log), "key").empty());
    EXPECT_FALSE(balloonShown());
    EXPECT_EQ(guardStatus(guard), "LOCKED");
  }

  PostMessageA(guard, WM_WTSSESSION_CHANGE, kSessionUnlock, 0);
  EXPECT_TRUE(waitUntil(balloonShown, milliseconds(5000)));
  screenshot("balloon_back_at_the_desktop");
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  // Back at the desktop, he is kicked when he cheats again.
  memory.write32(at(2, player::hearts), 8);
  EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::inUse)) == 0; }));
  PostMessageA(guard, WM_COMMAND, kTrayStop, 0);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// Fast User Switching: the session is locked and disconnected, then
// connected again at its lock screen, where nobody reads a notice; the
// names wait for the unlock.
TEST_F(HostAwayE2E, ALockedSessionConnectedAgainTellsNothingTillItIsUnlocked) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  GameMemory memory(game.id());
  HWND guard = guardInTheTray(settings);
  ASSERT_NE(guard, nullptr);
  {
    ForegroundThief lockScreen;  // holds the front, as the lock screen does
    PostMessageA(guard, WM_WTSSESSION_CHANGE, kSessionLock, 0);
    PostMessageA(guard, WM_WTSSESSION_CHANGE, kConsoleDisconnect, 0);
    EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "LOCKED"; }));
    memory.write32(at(2, player::hearts), 8);
    EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::hearts)) == 3; }));
    PostMessageA(guard, WM_WTSSESSION_CHANGE, kConsoleConnect, 0);
    settle(milliseconds(1000));  // long enough for a balloon, were there one
    EXPECT_FALSE(balloonShown());
    EXPECT_FALSE(isVisible(guard));  // no flash either: not back in the taskbar
    EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
  }
  PostMessageA(guard, WM_WTSSESSION_CHANGE, kSessionUnlock, 0);
  EXPECT_TRUE(waitUntil(balloonShown, milliseconds(5000)));
  PostMessageA(guard, WM_COMMAND, kTrayStop, 0);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// The unlock's notification never came: the game in front, on a desktop
// that takes input, at a kick is the host back, and the kick goes in.
TEST_F(HostAwayE2E, AMissedUnlockEndsAtTheKickThatFindsTheGameInFront) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  GameMemory memory(game.id());
  HWND guard = guardInTheTray(settings);
  ASSERT_NE(guard, nullptr);
  PostMessageA(guard, WM_WTSSESSION_CHANGE, kSessionLock, 0);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "LOCKED"; }));
  SetForegroundWindow(windowOfProcess(game.id(), "DDWndClass"));
  memory.write32(at(2, player::hearts), 8);
  EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::inUse)) == 0; }));
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  PostMessageA(guard, WM_COMMAND, kTrayStop, 0);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// Not in the tray, the guard window could only flash for a cheater not
// kicked; turned to, it tells why at its status, in a tip that a keyboard
// needs no mouse for, and the focus stays in the window.
TEST_F(HostAwayE2E, TheHostTurningToTheFlashedGuardWindowReadsWhyItFlashed) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  chooseFastestScan(settings);
  GameMemory memory(game.id());
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  // No tooltip of the pointer's over the guard window, before or after.
  parkMouse();
  {
    ForegroundThief thief;
    memory.write32(at(2, player::hearts), 8);
    EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ERROR"; }));
    settle(milliseconds(200));
    EXPECT_EQ(shownTip(tool.id()), "");  // nothing shows over the program in front
  }
  // As a click on its taskbar button turns to it: raised and activated
  // (Wine's SetForegroundWindow alone may leave it below the game, which
  // the punishment raised meanwhile).
  ASSERT_TRUE(bringToFront(guard));
  const std::string told =
      "Could not kick Spaz: the game was not in front. Keep the game in front while you host.";
  // Then the clock time of the kick not pressed: " (23:10)".
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()).rfind(told + " (", 0) == 0; }))
      << "shown: '" << shownTip(tool.id()) << "'";
  screenshot("kept_notice_at_the_status");
  EXPECT_EQ(GetForegroundWindow(), guard);
  // The note covers none of the window: the mouse still reaches MENU.
  // (Raised, the window comes above the game once the system has moved it.)
  HWND menu = child(guard, "Button", "MENU");
  HWND atMenu = nullptr;
  EXPECT_TRUE(waitUntil([&] { return (atMenu = WindowFromPoint(middleOf(menu))) == menu; }))
      << "MENU is covered by a " << className(atMenu) << " \"" << windowText(atMenu) << "\"";
  // Back to the game, the tip goes and the next kick goes in.
  ASSERT_TRUE(bringToFront(windowOfProcess(game.id(), "DDWndClass")));
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()).empty(); }));
  memory.write32(at(2, player::hearts), 8);
  EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::inUse)) == 0; }));
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

}  // namespace
}  // namespace e2e
