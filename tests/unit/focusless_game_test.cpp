// A game that plays without a focus window, as one that handles its own
// activation and reads its keys through DirectInput does.

#include <gtest/gtest.h>

#include "tests/unit/punishment_fixture.h"

namespace quellmark::testing {
namespace {

// Restored and in front with no focus window, the game handles its own
// activation and reads its keys from the input stream: the kick goes in,
// and the host's half-typed line is back once the game has taken it.
TEST_F(PunishmentTest, AGameInFrontWithNoFocusWindowIsKicked) {
  catchCheater(7);
  hostTyping();
  const std::vector<std::uint8_t> before = chatState();
  system.setWindowTakesFocus(server.window, false);
  ASSERT_EQ(system.foregroundWindow(), server.window);
  ASSERT_EQ(system.keyboardFocusOf(server.window), 0u);
  const std::size_t flashes = system.flashes().size();
  punish();
  EXPECT_EQ(system.enterPresses().size(), 1u);
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 7"});
  EXPECT_FALSE(server.seated(7));
  EXPECT_EQ(chatState(), before);
  EXPECT_EQ(guard().Label2.caption(), "SECURING");
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(system.flashes().size(), flashes);  // no notice
  EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
}

}  // namespace
}  // namespace quellmark::testing
