// A kick that meets a modifier key held by the host, in the real program
// beside the stand-in game: the key is held from this test's own process,
// as another program's input, through SendInput.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>

#include "gamelink/address_set.h"
#include "tests/e2e/chat_line_state.h"
#include "tests/e2e/footprint.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/held_shift.h"
#include "tests/e2e/kick_session.h"
#include "tests/e2e/standin_log.h"
#include "toolkit/window_names.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
namespace player = gamelink::player;

// The control with the keyboard focus in the window's thread.
HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

// Alt down, F4 pressed and let go, Alt let go, with their scan codes, into
// the window in front.
void pressAltF4() {
  struct Key {
    WORD key;
    WORD scan;
    DWORD flags;
  };
  const Key keys[] = {{VK_MENU, 0x38, 0},
                      {VK_F4, 0x3E, 0},
                      {VK_F4, 0x3E, KEYEVENTF_KEYUP},
                      {VK_MENU, 0x38, KEYEVENTF_KEYUP}};
  INPUT inputs[std::size(keys)]{};
  for (std::size_t k = 0; k < std::size(keys); ++k) {
    inputs[k].type = INPUT_KEYBOARD;
    inputs[k].ki.wVk = keys[k].key;
    inputs[k].ki.wScan = keys[k].scan;
    inputs[k].ki.dwFlags = keys[k].flags;
  }
  SendInput(static_cast<UINT>(std::size(inputs)), inputs, sizeof inputs[0]);
}

class HeldKeysE2E : public KickSession {
 protected:
  std::vector<std::uint8_t> chatState(const GameMemory& memory) {
    return e2e::chatState(memory, set);
  }
  void hostTyping(const GameMemory& memory) { e2e::hostTyping(memory, set); }
  // Spaz cheats; true once the scan has caught and reset him, and the
  // punishment has written its command into the chat line.
  bool spazCheatsAndTheCommandIsWritten(const GameMemory& memory) {
    memory.write32(at(2, player::hearts), 8);
    return waitUntil([&] { return memory.read32(at(2, player::hearts)) == 3; }) &&
           waitUntil([&] { return memory.read8(set.chatBuffer + 1) == 'k'; });
  }
  struct Closed {
    bool chatLineBack = false;
  };
  // Spaz is caught while the host holds Shift and types in the chat line;
  // the guard window is closed while the kick waits.
  Closed closeWhileTheKickWaits(const std::string& logName,
                                const std::function<void(HWND)>& close) {
    const std::string log = freshLogPath(logName);
    HWND guard = guardOnAFastScan(log);
    EXPECT_NE(guard, nullptr);
    if (guard == nullptr) return {};
    const Footprint guarding = footprintOf(tool.id());
    GameMemory memory(game.id());
    hostTyping(memory);
    const std::vector<std::uint8_t> before = chatState(memory);
    Closed closed;
    {
      HeldShift shift;
      EXPECT_TRUE(shift.steady());
      EXPECT_TRUE(spazCheatsAndTheCommandIsWritten(memory));
      EXPECT_NE(chatState(memory), before);
      close(guard);
      EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
      closed.chatLineBack = chatState(memory) == before;
    }
    settle(milliseconds(500));  // Shift let go late presses nothing
    closed.chatLineBack = closed.chatLineBack && chatState(memory) == before;
    EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
    EXPECT_TRUE(eventsOfKind(readStandinLog(log), "enter").empty());
    HWND settings = FindWindowA(tk::kFormClass, "Project Quellmark");
    EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
    // The handle the scan opened on the game for the kick is closed with it.
    EXPECT_LE(footprintOf(tool.id()).handles, guarding.handles);
    EXPECT_FALSE(messageBoxOpen(tool.id()));
    return closed;
  }
};

TEST_F(HeldKeysE2E, ShiftHeldThreeSecondsGivesTheKickUpAndLeavesTheChatLineAsItWas) {
  const std::string log = freshLogPath("held-shift.log");
  HWND guard = guardOnAFastScan(log);
  ASSERT_NE(guard, nullptr);
  GameMemory memory(game.id());
  hostTyping(memory);
  const std::vector<std::uint8_t> before = chatState(memory);
  {
    HeldShift shift;
    ASSERT_TRUE(shift.steady());
    // The command waits in the chat line while Shift is down.
    ASSERT_TRUE(spazCheatsAndTheCommandIsWritten(memory));
    EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ERROR"; }));
    EXPECT_EQ(chatState(memory), before);
  }
  settle(milliseconds(500));  // Shift let go late presses nothing
  EXPECT_EQ(chatState(memory), before);
  EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
  const std::vector<StandinEvent> events = readStandinLog(log);
  EXPECT_TRUE(eventsOfKind(events, "key").empty());
  EXPECT_TRUE(eventsOfKind(events, "enter").empty());
  pressKey(guard, VK_ESCAPE);
}

TEST_F(HeldKeysE2E, ShiftLetGoAfterAMomentLetsTheKickGoIn) {
  const std::string log = freshLogPath("shift-let-go.log");
  HWND guard = guardOnAFastScan(log);
  ASSERT_NE(guard, nullptr);
  GameMemory memory(game.id());
  {
    HeldShift shift;
    ASSERT_TRUE(shift.steady());
    ASSERT_TRUE(spazCheatsAndTheCommandIsWritten(memory));
    settle(milliseconds(700));
    // Seen held from this other process, the key kept Enter back so far.
    EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
    EXPECT_TRUE(eventsOfKind(readStandinLog(log), "enter").empty());
    shift.release();
  }
  EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::inUse)) == 0; }));
  const std::vector<StandinEvent> kicks = waitForEvents(log, "kick");
  ASSERT_EQ(kicks.size(), 1u);
  EXPECT_EQ(kicks[0].operands[0], "2");
  EXPECT_EQ(eventsOfKind(readStandinLog(log), "enter").size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  pressKey(guard, VK_ESCAPE);
}

// The game closes while the kick waits for Shift: the session ends as at
// any end of the game, without a word about the kick.
TEST_F(HeldKeysE2E, TheGameClosingWhileTheKickWaitsEndsTheSessionSilently) {
  const std::string log = freshLogPath("closed-while-waiting.log");
  HWND guard = guardOnAFastScan(log);
  ASSERT_NE(guard, nullptr);
  {
    GameMemory memory(game.id());
    HeldShift shift;
    ASSERT_TRUE(shift.steady());
    ASSERT_TRUE(spazCheatsAndTheCommandIsWritten(memory));
    game.kill();
    shift.release();
  }
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
  HWND settings = FindWindowA(tk::kFormClass, "Project Quellmark");
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
  settle(milliseconds(300));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
}

// The guard window closed while the kick waits for Shift, although it has no
// close box: guarding stops as "Stop" stops it, the chat line as the host
// had it, no Enter, the game's handle closed and the settings window back,
// in front.
TEST_F(HeldKeysE2E, ClosingTheGuardWindowWhileTheKickWaitsPutsTheChatLineBack) {
  const Closed closed = closeWhileTheKickWaits("closed-guard-window.log", [](HWND guard) {
    PostMessageA(guard, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_TRUE(closed.chatLineBack);
}

// Alt+F4 as a keyboard presses it, into the guard window in front: the same
// stop, and the focus back on "Start" in the settings window, so that Enter
// starts guarding again.
TEST_F(HeldKeysE2E, AltF4OnTheGuardWindowStopsGuardingAndTheFocusGoesToStart) {
  const Closed closed = closeWhileTheKickWaits("alt-f4.log", [](HWND guard) {
    SetForegroundWindow(guard);
    waitUntil([&] { return GetForegroundWindow() == guard; });
    pressAltF4();
  });
  EXPECT_TRUE(closed.chatLineBack);
  HWND settings = FindWindowA(tk::kFormClass, "Project Quellmark");
  EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == settings; }));
  HWND start = child(settings, "Button", "Start");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(waitUntil([&] { return focusOf(settings) == start; }))
      << "the focus is on '" << windowText(focusOf(settings)) << "'";
  EXPECT_TRUE(tool.running());  // the guard window closed, not the program
}

}  // namespace
}  // namespace e2e
