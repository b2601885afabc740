#pragma once
// Guarding from the tray with a scan every second, three players seated, for
// the tests of a desktop that goes away: the host locks it, disconnects it,
// or comes back to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/unit/server_fixture.h"

namespace quellmark::testing {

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

}  // namespace quellmark::testing
