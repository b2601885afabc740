// The game's window as a host leaves it while guarding, in the real program
// beside the stand-in game: minimized, covered by another window, restored,
// and closed while a kick waits.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "gamelink/address_set.h"
#include "tests/e2e/chat_line_state.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/held_shift.h"
#include "tests/e2e/kick_session.h"
#include "tests/e2e/standin_log.h"
#include "toolkit/window_names.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
namespace player = gamelink::player;

// A window of another program that lies above the game without taking the
// activation, as a topmost clock or chat overlay does.
class CoveringWindow {
 public:
  explicit CoveringWindow(const RECT& area) : thread_([this, area] { run(area); }) {
    waitUntil([this] { return window_.load() != nullptr; });
  }
  ~CoveringWindow() {
    PostThreadMessageA(threadId_.load(), WM_QUIT, 0, 0);
    thread_.join();
  }

 private:
  void run(const RECT& area) {
    threadId_ = GetCurrentThreadId();
    HWND window =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, "STATIC", "Overlay",
                        WS_POPUP | WS_BORDER, area.left, area.top, area.right - area.left,
                        area.bottom - area.top, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    window_ = window;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    DestroyWindow(window);
  }
  std::atomic<DWORD> threadId_{0};
  std::atomic<HWND> window_{nullptr};
  std::thread thread_;
};

// The window with the keyboard focus in the window's thread; none is null.
HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

class GameWindowStatesE2E : public KickSession {
 protected:
  bool spazKicked(const GameMemory& memory) {
    memory.write32(at(2, player::hearts), 8);
    return waitUntil([&] { return memory.read32(at(2, player::inUse)) == 0; });
  }
};

// Minimized, the game gets Enter as a system key and submits nothing: the
// command would wait in its chat line for the host's own next Enter.
TEST_F(GameWindowStatesE2E, MinimizedNothingIsWrittenOrPressedAndRestoredTheKickGoesIn) {
  const std::string log = freshLogPath("minimized-game.log");
  HWND guard = guardOnAFastScan(log);
  ASSERT_NE(guard, nullptr);
  GameMemory memory(game.id());
  hostTyping(memory, set);
  const std::vector<std::uint8_t> before = chatState(memory, set);
  ShowWindow(gameWindow, SW_MINIMIZE);
  ASSERT_TRUE(waitUntil([&] { return IsIconic(gameWindow) != FALSE; }));
  memory.write32(at(2, player::hearts), 8);
  EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::hearts)) == 3; }));
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ERROR"; }));
  settle(milliseconds(300));
  EXPECT_EQ(chatState(memory, set), before);
  EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
  EXPECT_TRUE(IsIconic(gameWindow));
  const std::vector<StandinEvent> events = readStandinLog(log);
  EXPECT_TRUE(eventsOfKind(events, "key").empty());  // no Enter of any kind
  EXPECT_TRUE(eventsOfKind(events, "enter").empty());

  // Back in the game, the host sees him cheat on: he is kicked.
  ShowWindow(gameWindow, SW_RESTORE);
  ASSERT_TRUE(waitUntil([&] { return !IsIconic(gameWindow); }));
  ASSERT_TRUE(bringToFront(gameWindow));
  memory.write8(set.chatBuffer, 0);  // the host sent his line meanwhile
  EXPECT_TRUE(spazKicked(memory));
  pressKey(guard, VK_ESCAPE);
}

// Covered by a window that does not take the activation, the game keeps the
// keyboard: the kick goes in.
TEST_F(GameWindowStatesE2E, CoveredByAWindowThatTakesNoActivationTheKickGoesIn) {
  const std::string log = freshLogPath("covered-game.log");
  HWND guard = guardOnAFastScan(log);
  ASSERT_NE(guard, nullptr);
  GameMemory memory(game.id());
  RECT area{};
  GetWindowRect(gameWindow, &area);
  CoveringWindow overlay(area);
  settle(milliseconds(200));
  ASSERT_EQ(GetForegroundWindow(), gameWindow);
  EXPECT_TRUE(spazKicked(memory));
  EXPECT_EQ(eventsOfKind(waitForEvents(log, "enter"), "enter").size(), 1u);
  pressKey(guard, VK_ESCAPE);
}

// A game that handles its own activation and reads its keys itself plays
// restored and in front with no focus window at all: Enter reaches it as a
// system key, which it takes, and the kick goes in.
TEST_F(GameWindowStatesE2E, InFrontWithNoFocusWindowTheKickGoesIn) {
  const std::string log = freshLogPath("no-focus-game.log");
  HWND guard = guardOnAFastScan(log, " --no-focus");
  ASSERT_NE(guard, nullptr);
  GameMemory memory(game.id());
  ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == gameWindow; }));
  ASSERT_TRUE(waitUntil([&] { return focusOf(gameWindow) == nullptr; }));
  ASSERT_FALSE(IsIconic(gameWindow));
  EXPECT_TRUE(spazKicked(memory));
  waitForEvents(log, "enter");
  const std::vector<StandinEvent> keys = eventsOfKind(readStandinLog(log), "key");
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0].operands[0], "sysdown");  // as the system sends it without a focus
  EXPECT_EQ(eventsOfKind(readStandinLog(log), "enter").size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
  pressKey(guard, VK_ESCAPE);
}

// Closed while the kick waits for the host to let go of Shift: the session
// ends as with a game gone, with no error window and nothing typed elsewhere.
TEST_F(GameWindowStatesE2E, ClosedWhileTheKickWaitsTheSessionEndsSilently) {
  const std::string log = freshLogPath("closed-during-kick.log");
  HWND guard = guardOnAFastScan(log);
  ASSERT_NE(guard, nullptr);
  GameMemory memory(game.id());
  // Held until it stays down: a Shift that Wine let go again would let the
  // kick go in, and the command would leave the chat line at once.
  HeldShift shift;
  ASSERT_TRUE(shift.steady());
  memory.write32(at(2, player::hearts), 8);
  const bool written = waitUntil([&] { return memory.read8(set.chatBuffer + 1) == 'k'; });
  if (written) game.kill();
  shift.release();
  ASSERT_TRUE(written);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
  EXPECT_TRUE(waitUntil([&] {
    HWND shown = FindWindowA(tk::kFormClass, "Project Quellmark");
    return shown != nullptr && isVisible(shown);
  }));
  settle(milliseconds(300));
  EXPECT_EQ(FindWindowA(tk::kFormClass, "ERROR WARNING!"), nullptr);
  EXPECT_FALSE(messageBoxOpen(tool.id()));
  EXPECT_TRUE(tool.running());
}

}  // namespace
}  // namespace e2e
