#pragma once
// A game with a server whose chat line and letcount hold marked bytes, the
// guard window loaded with no timer running, and a cheater caught and handed
// over to the punishment on demand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guard/cheat_scan.h"
#include "tests/unit/server_fixture.h"

namespace quellmark::testing {

constexpr std::uint8_t kUntouched = 0xEE;

class PunishmentTest : public ServerTest {
 protected:
  void SetUp() override {
    form1.show();
    server.run();
    loadGuardWindowQuietly(program);
    // What the chat line and letcount held before: none of it may survive
    // where the command goes, all of it where it does not.
    system.poke(platform::FakeSystem::kGameProcessId, server.set().chatBuffer,
                std::vector<std::uint8_t>(80, kUntouched));
    system.poke(platform::FakeSystem::kGameProcessId, server.set().letcount,
                std::vector<std::uint8_t>(4, kUntouched));
    // What Enter finds, before the game takes and empties the line.
    system.onEnter = [this, takeLine = system.onEnter](platform::Handle foreground) {
      lineAtEnter = chatState();
      if (takeLine) takeLine(foreground);
    };
  }
  std::vector<std::uint8_t> lineAtEnter;
  // The scan catches the player in the slot and hands him over.
  void catchCheater(int slot) {
    server.seat(slot, "Cheater");
    server.set32(slot, player::hearts, 7);
    CheatScan(program);
    ASSERT_TRUE(guard().handOffPending());
    system.takeWriteRecords();
  }
  void punish() { toolkit.advance(53); }
  // The chat line and letcount as the game holds them, and past them.
  std::vector<std::uint8_t> chatState() {
    std::vector<std::uint8_t> state = server.chatLine(80);
    const std::vector<std::uint8_t> letcount = system.peek(server.set().letcount, 4);
    state.insert(state.end(), letcount.begin(), letcount.end());
    return state;
  }
  // What the host was typing into the game's chat line.
  void hostTyping() {
    const std::string typed = "gg all";
    std::vector<std::uint8_t> line(gamelink::kChatLineBytes, 0);
    std::copy(typed.begin(), typed.end(), line.begin());
    system.poke(platform::FakeSystem::kGameProcessId, server.set().chatBuffer, line);
    system.poke16(server.set().letcount, 16);
  }
  // Only the nth write from now fails: the game's memory was out of reach
  // for a moment.
  void failOnlyWrite(int n) {
    system.onCall = [this, n, writes = 0](platform::SystemCall call) mutable {
      if (call == platform::SystemCall::WriteProcessMemory) ++writes;
      system.faults.writeFails = call == platform::SystemCall::WriteProcessMemory && writes == n;
    };
  }
  void noMoreFaults() {
    system.onCall = nullptr;
    system.faults = {};
    system.keysHeld.clear();
  }
};

}  // namespace quellmark::testing
