// The host's own half-typed chat line beside a kick, in the real program
// beside the stand-in game: after a kick that goes in, and when Windows ends
// the program while a kick waits for a held key.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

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

struct WindowSearch {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK noteWindowOfProcess(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId) search->found.push_back(window);
  return TRUE;
}

// Every top-level window of the process, shown or not, as the system sends
// the session's end to each.
std::vector<HWND> topLevelWindowsOf(DWORD processId) {
  WindowSearch search{processId, {}};
  EnumWindows(noteWindowOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The line the game found at its Enter, up to its first zero byte.
std::string lineAtEnter(const StandinEvent& enter) {
  std::string text;
  for (std::uint8_t byte : hexBytes(enter.operands.at(0))) {
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  return text;
}

class HostLineE2E : public KickSession {};

// The host was typing when Spaz cheated: the kick goes in with the command
// alone, and then his line is back, its letters and its count, so that his
// own Enter sends his message.
TEST_F(HostLineE2E, AKickLeavesTheHostsHalfTypedLineAsItWas) {
  const std::string log = freshLogPath("host-line.log");
  HWND guard = guardOnAFastScan(log);
  ASSERT_NE(guard, nullptr);
  GameMemory memory(game.id());
  hostTyping(memory, set);
  const std::vector<std::uint8_t> before = chatState(memory, set);
  memory.write32(at(2, player::hearts), 8);
  EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::inUse)) == 0; }));
  const std::vector<StandinEvent> enters = waitForEvents(log, "enter");
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(lineAtEnter(enters[0]), " kick 2");
  EXPECT_TRUE(waitUntil([&] { return chatState(memory, set) == before; }, milliseconds(1000)));
  settle(milliseconds(300));
  EXPECT_EQ(chatState(memory, set), before);
  EXPECT_EQ(eventsOfKind(readStandinLog(log), "enter").size(), 1u);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
  pressKey(guard, VK_ESCAPE);
}

// Windows ends the session, or Restart Manager closes the program alone for
// an installer, while the kick waits for the host to let go of Shift: the
// command goes out of the chat line before the program is ended.
TEST_F(HostLineE2E, WindowsEndingTheProgramWhileTheKickWaitsPutsTheLineBack) {
  const std::string log = freshLogPath("session-end.log");
  HWND guard = guardOnAFastScan(log);
  ASSERT_NE(guard, nullptr);
  GameMemory memory(game.id());
  hostTyping(memory, set);
  const std::vector<std::uint8_t> before = chatState(memory, set);
  {
    HeldShift shift;
    ASSERT_TRUE(shift.steady());
    memory.write32(at(2, player::hearts), 8);
    ASSERT_TRUE(waitUntil([&] { return memory.read8(set.chatBuffer + 1) == 'k'; }));
    const std::vector<HWND> windows = topLevelWindowsOf(tool.id());
    ASSERT_FALSE(windows.empty());
    for (HWND window : windows) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 5000,
                          &answer);
      if (IsWindow(window)) {
        EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
      }
    }
    for (HWND window : windows) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 5000,
                          &answer);
    }
    // The session may end any time after the message was handled.
    tool.kill();
    EXPECT_EQ(chatState(memory, set), before);
  }
  settle(milliseconds(500));  // Shift let go presses nothing either
  EXPECT_EQ(chatState(memory, set), before);
  EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
  EXPECT_TRUE(eventsOfKind(readStandinLog(log), "enter").empty());
}

}  // namespace
}  // namespace e2e
