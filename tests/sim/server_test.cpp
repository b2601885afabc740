#include "sim/server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/fixed_region.h"

namespace {

namespace player = gamelink::player;
const gamelink::AddressSet& kSet = gamelink::kVersion124;

class ServerTest : public testing::Test {
 protected:
  ServerTest() : bytes_(sim::kNeededEnd - sim::kNeededBegin), memory_(sim::kNeededBegin, bytes_) {
    sim::Scenario scenario;
    scenario.seats = {{1, {'H', 'o', 's', 't'}}, {7, {'C', 'h', 'e', 'a', 't'}}};
    scenario.writes = {{7, player::coins, 5}, {7, player::hearts, 2}};
    server_.setUp(scenario);
  }

  void type(const char* line) {
    memory_.writeBytes(kSet.chatBuffer,
                       {reinterpret_cast<const std::uint8_t*>(line), std::strlen(line)});
    server_.submitChatLine();
  }

  std::vector<std::uint8_t> bytes_;
  sim::GameMemory memory_;
  sim::Server server_{memory_, kSet};
};

TEST_F(ServerTest, SeatsPlayersThenAppliesTheWrites) {
  EXPECT_TRUE(server_.inUse(1));
  EXPECT_TRUE(server_.inUse(7));
  EXPECT_FALSE(server_.inUse(2));
  EXPECT_EQ(server_.field(1, player::hearts), 5);
  EXPECT_EQ(server_.field(7, player::hearts), 2);
  EXPECT_EQ(server_.field(7, player::coins), 5);
  EXPECT_EQ(server_.field(7, player::posX), 5 * 0x200000);
  EXPECT_EQ(server_.field(7, player::character), 55);
  EXPECT_EQ(memory_.read(kSet.serverRunning, 1, false), 1);
  EXPECT_EQ(memory_.read(kSet.levelHeight, 4, true), 64);
}

TEST_F(ServerTest, KickEmptiesTheSlotAndClearsTheChatLine) {
  type("  kick 7");
  EXPECT_FALSE(server_.inUse(7));
  EXPECT_EQ(server_.nameOf(7), sim::NameBytes{});
  EXPECT_TRUE(server_.inUse(1));
  EXPECT_EQ(server_.chatLine(), std::vector<std::uint8_t>(gamelink::kChatLineBytes));
  EXPECT_EQ(server_.lastEvent(), "kicked 7 (Cheat)");
  EXPECT_TRUE(server_.bannedNames().empty());
}

TEST_F(ServerTest, BanRemembersTheName) {
  type("ban 7");
  EXPECT_FALSE(server_.inUse(7));
  EXPECT_EQ(server_.lastEvent(), "banned 7 (Cheat)");
  ASSERT_EQ(server_.bannedNames().size(), 1u);
  EXPECT_EQ(server_.bannedNames()[0][0], 'C');
}

TEST_F(ServerTest, OtherLinesChangeNoSlot) {
  const char* lines[] = {"kick 2", "kick 33", "kick 7 now", "kick7", "Kick 7", "hello"};
  for (const char* line : lines) {
    type(line);
    EXPECT_TRUE(server_.inUse(7)) << line;
    EXPECT_EQ(server_.chatLine()[0], 0) << line;
  }
  EXPECT_EQ(server_.lastEvent(), "unknown command: hello");
}

TEST_F(ServerTest, StopsReadingAtTheFirstZero) {
  const std::uint8_t line[] = {'k', 'i', 'c', 'k', ' ', '1', 0, '9'};
  memory_.writeBytes(kSet.chatBuffer, line);
  server_.submitChatLine();
  EXPECT_EQ(server_.lastEvent(), "kicked 1 (Host)");
  EXPECT_EQ(server_.chatLine()[7], 0);
}

}  // namespace
