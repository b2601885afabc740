#include "sim/server.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/byte_text.h"
#include "tests/sim/sim_fixture.h"

namespace {

namespace player = gamelink::player;
const gamelink::AddressSet& kSet = gamelink::kVersion124;

sim::Scenario hostAndCheater() {
  sim::Scenario scenario;
  scenario.seats = {{1, {'H', 'o', 's', 't'}}, {7, {'C', 'h', 'e', 'a', 't'}}};
  scenario.writes = {{7, player::coins, 5}, {7, player::hearts, 2}};
  return scenario;
}

// "Cheat" as the 21 name bytes of the log.
const std::string kCheatHex = "4368656174" + std::string(32, '0');

class ServerTest : public simtest::SimFixture {
 protected:
  ServerTest() { server_.setUp(hostAndCheater()); }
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

TEST_F(ServerTest, LogsWhatTheToolWroteThenTheLineThenTheKick) {
  EXPECT_EQ(takeEvents(), std::vector<std::string>{}) << "seating is the server's own doing";
  now_ = 1500;
  type(" kick 7");
  std::vector<std::uint8_t> line(gamelink::kChatLineBytes);
  const std::string typed = " kick 7";
  std::copy(typed.begin(), typed.end(), line.begin());
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{
                              "1500 changed 0x5ADC60 00 20",
                              "1500 changed 0x5ADC61 00 6b",
                              "1500 changed 0x5ADC62 00 69",
                              "1500 changed 0x5ADC63 00 63",
                              "1500 changed 0x5ADC64 00 6b",
                              "1500 changed 0x5ADC65 00 20",
                              "1500 changed 0x5ADC66 00 37",
                              "1500 enter " + sim::hexText(line),
                              "1500 kick 7 " + kCheatHex,
                          }));
  // Emptying the slot and clearing the line were the server's own writes.
  server_.audit();
  EXPECT_EQ(takeEvents(), std::vector<std::string>{});
  EXPECT_EQ(server_.outsideChangedBytes(), 7u);
  ASSERT_EQ(server_.recentCommands().size(), 1u);
  EXPECT_EQ(server_.recentCommands()[0].text, "kick 7 (Cheat)");
  EXPECT_EQ(server_.recentCommands()[0].ms, 1500);
}

TEST_F(ServerTest, LogsUnknownLinesButNotEmptyOnesNorKicksOfEmptySlots) {
  const std::string none(118, '0');
  type(" hello");
  type("");
  type("kick 2");
  server_.audit();
  std::vector<std::string> kept;
  for (const std::string& event : takeEvents()) {
    if (event.find(" changed ") == std::string::npos) kept.push_back(event);
  }
  EXPECT_EQ(kept, (std::vector<std::string>{
                      "0 enter 2068656c6c6f" + none.substr(12),
                      "0 unknown 2068656c6c6f",
                      "0 enter " + none,
                      "0 enter 6b69636b2032" + none.substr(12),
                  }));
  EXPECT_EQ(server_.lastEvent(), "kick 2: the slot is empty");
  EXPECT_EQ(server_.eventCount("kick"), 0u);
}

// lParam as a window gets it: repeat count 1, the scan code, the key flags.
std::uint32_t keyLParam(std::uint8_t scan, std::uint8_t flags) {
  return 1u | (std::uint32_t{scan} << 16) | (std::uint32_t{flags} << 24);
}

TEST_F(ServerTest, LogsTheScanCodeAndFlagsOfEveryEnterKeyMessage) {
  struct Case {
    sim::EnterKey key;
    const char* logged;
  };
  const Case cases[] = {
      {{false, false, keyLParam(0x1C, 0x00)}, "0 key down 1c 00"},
      {{true, false, keyLParam(0x1C, 0xC0)}, "0 key up 1c c0"},
      {{false, false, keyLParam(0x00, 0x00)}, "0 key down 00 00"},    // a key with no scan code
      {{false, true, keyLParam(0x1C, 0x20)}, "0 key sysdown 1c 20"},  // Alt held
      {{true, true, keyLParam(0x1C, 0xE1)}, "0 key sysup 1c e1"},
  };
  for (const Case& c : cases) {
    server_.noteEnterKey(c.key);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{c.logged});
    EXPECT_EQ(server_.lastEnterKey(), std::string(c.logged).substr(6));
  }
  EXPECT_EQ(server_.eventCount("key"), std::size(cases));
}

TEST_F(ServerTest, AnOwnWriteNeitherHidesNorFakesAChangeFromOutside) {
  pokeField(7, player::coins, 0x105);  // coins of slot 7 at 0x5CAAAC; its low byte stays 05
  server_.writeField(7, player::coins, 1);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0 changed 0x5CAAAD 00 01"});
  server_.audit();
  EXPECT_EQ(takeEvents(), std::vector<std::string>{});
}

class RejoinTest : public simtest::SimFixture {
 protected:
  RejoinTest() {
    sim::Scenario scenario = hostAndCheater();
    scenario.rejoinMs = 300;
    scenario.cheats = {{7, "shield", player::shield, 9, 100}};
    server_.setUp(scenario);
    now_ = 1000;
  }

  std::vector<std::string> rejoinAt(std::int64_t time) {
    now_ = time;
    server_.letPlayersRejoin();
    return takeEvents();
  }
};

TEST_F(RejoinTest, AKickedPlayerSitsDownAgainAsAtTheStart) {
  pokeField(7, player::posX, 0);
  type("kick 7");
  takeEvents();
  EXPECT_EQ(rejoinAt(1299), std::vector<std::string>{});
  EXPECT_FALSE(server_.inUse(7));
  EXPECT_EQ(rejoinAt(1300), std::vector<std::string>{"1300 rejoin 7"});
  EXPECT_TRUE(server_.inUse(7));
  EXPECT_EQ(sim::untilZero(server_.nameOf(7)), "Cheat");
  EXPECT_EQ(server_.field(7, player::posX), 5 * 0x200000);
  EXPECT_EQ(server_.field(7, player::coins), 5);
  EXPECT_EQ(server_.field(7, player::hearts), 2);
  EXPECT_EQ(server_.field(7, player::shield), 9);
  EXPECT_EQ(server_.lastEvent(), "rejoined 7 (Cheat)");
  EXPECT_EQ(rejoinAt(5000), std::vector<std::string>{}) << "once";
  server_.audit();
  EXPECT_EQ(takeEvents(), std::vector<std::string>{});
}

TEST_F(RejoinTest, ABannedNameIsRefusedInEverySlot) {
  type("ban 7");
  memory_.writeBytes(gamelink::slotAddress(set_, 3, player::name),
                     std::vector<std::uint8_t>{'C', 'h', 'e', 'a', 't', 0, 'x'});
  pokeField(3, player::inUse, 1);
  now_ = 1100;
  type("kick 3");
  takeEvents();
  EXPECT_EQ(rejoinAt(1300), std::vector<std::string>{"1300 refused 7 " + kCheatHex});
  EXPECT_EQ(rejoinAt(1400),
            std::vector<std::string>{"1400 refused 3 43686561740078" + std::string(28, '0')});
  EXPECT_FALSE(server_.inUse(7));
  EXPECT_FALSE(server_.inUse(3));
  EXPECT_EQ(server_.lastEvent(), "refused 3 (Cheat): banned");
}

TEST_F(RejoinTest, ASeatTakenMeanwhileStaysWithItsNewPlayer) {
  type("kick 7");
  pokeField(7, player::inUse, 1);
  takeEvents();
  EXPECT_EQ(rejoinAt(2000), std::vector<std::string>{});
  EXPECT_EQ(server_.nameOf(7), sim::NameBytes{});
}

TEST(ServerSetUp, WritesTheIdleFlag) {
  std::vector<std::uint8_t> bytes(sim::kNeededEnd - sim::kNeededBegin);
  sim::GameMemory memory(sim::kNeededBegin, bytes);
  sim::Server server(memory, gamelink::kVersion123);
  sim::Scenario scenario;
  scenario.idleGlobalFlag = 7;
  server.setUp(scenario);
  EXPECT_EQ(memory.read(gamelink::kVersion123.idleGlobalFlag, 1, false), 7);
}

}  // namespace
