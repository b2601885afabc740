#include "sim/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
namespace player = gamelink::player;

sim::Scenario parsed(const Args& args) {
  const sim::ParseOutcome outcome = sim::parseScenario(args);
  EXPECT_EQ(outcome.error, "");
  return outcome.scenario;
}

TEST(Scenario, DefaultsAreVersion123WithARunningServer) {
  const sim::Scenario s = parsed({});
  EXPECT_EQ(s.gameVersion, 0);
  EXPECT_EQ(sim::signatureOf(s), 0xC0);
  EXPECT_EQ(s.serverRunning, 1);
  EXPECT_EQ(s.gameMode, 1);
  EXPECT_EQ(s.levelWidth, 64);
  EXPECT_EQ(s.levelHeight, 64);
  EXPECT_TRUE(s.seats.empty());
  EXPECT_TRUE(s.writes.empty());
}

TEST(Scenario, ReadsGlobals) {
  const sim::Scenario s = parsed({"--version", "1.24", "--server", "0", "--mode", "-3", "--level",
                                  "0x100", "7", "--title", "T", "--no-focus"});
  EXPECT_EQ(s.gameVersion, 1);
  EXPECT_EQ(sim::signatureOf(s), 0xE8);
  EXPECT_EQ(s.serverRunning, 0);
  EXPECT_EQ(s.gameMode, -3);
  EXPECT_EQ(s.levelWidth, 256);
  EXPECT_EQ(s.levelHeight, 7);
  EXPECT_EQ(s.title, "T");
  EXPECT_TRUE(s.noFocus);
  EXPECT_FALSE(parsed({}).noFocus);
}

TEST(Scenario, SignatureOverridesTheVersionsOwn) {
  EXPECT_EQ(sim::signatureOf(parsed({"--version", "1.24", "--signature", "0x41"})), 0x41);
  EXPECT_EQ(sim::signatureOf(parsed({"--signature", "0"})), 0);
}

TEST(Scenario, SeatsPlayersByNameAndByBytes) {
  const sim::Scenario s = parsed({"--player", "1", "Host", "--name-bytes", "32", "A7a77C00"});
  ASSERT_EQ(s.seats.size(), 2u);
  EXPECT_EQ(s.seats[0].slot, 1);
  EXPECT_EQ(s.seats[0].name, (std::vector<std::uint8_t>{'H', 'o', 's', 't'}));
  EXPECT_EQ(s.seats[1].slot, 32);
  EXPECT_EQ(s.seats[1].name, (std::vector<std::uint8_t>{0xA7, 0xA7, 0x7C, 0x00}));
}

TEST(Scenario, SeatsManyPlayersAndLaterSeatsWin) {
  const sim::Scenario s = parsed({"--players", "3", "--player", "2", "Bob"});
  ASSERT_EQ(s.seats.size(), 4u);
  EXPECT_EQ(s.seats[0].name, (std::vector<std::uint8_t>{'H', 'o', 's', 't'}));
  EXPECT_EQ(s.seats[2].slot, 3);
  EXPECT_EQ(s.seats[2].name, (std::vector<std::uint8_t>{'P', 'l', 'a', 'y', 'e', 'r', '3'}));
  EXPECT_EQ(s.seats[3].slot, 2);
  EXPECT_EQ(parsed({"--players", "32"}).seats.size(), 32u);
  EXPECT_EQ(parsed({"--players", "32"}).seats[31].name.size(), 8u);
}

TEST(Scenario, ReadsWhatHappensAsTimeGoesBy) {
  const sim::Scenario s =
      parsed({"--cheat-again", "2",        "coins",       "7",        "150",   "--cheat-again", "2",
              "freezeByte",    "-1",       "0",           "--rejoin", "200",   "--heal",        "0",
              "--drift",       "86400000", "--idle-flag", "0xFF",     "--log", "C:\\x y\\a.log"});
  ASSERT_EQ(s.cheats.size(), 2u);
  EXPECT_EQ(s.cheats[0].slot, 2);
  EXPECT_EQ(s.cheats[0].fieldName, "coins");
  EXPECT_EQ(s.cheats[0].field.offset, player::coins.offset);
  EXPECT_EQ(s.cheats[0].value, 7);
  EXPECT_EQ(s.cheats[0].delayMs, 150);
  EXPECT_EQ(s.cheats[1].value, -1);
  EXPECT_EQ(s.rejoinMs, 200);
  EXPECT_EQ(s.healMs, 0);
  EXPECT_EQ(s.driftMs, 86400000);
  EXPECT_EQ(s.idleGlobalFlag, 255);
  EXPECT_EQ(s.logPath, "C:\\x y\\a.log");
  const sim::Scenario none = parsed({});
  EXPECT_FALSE(none.rejoinMs || none.healMs || none.driftMs);
  EXPECT_EQ(none.idleGlobalFlag, 0);
  EXPECT_EQ(none.logPath, "");
}

struct GoodSet {
  Args args;
  gamelink::Field field;
  std::int64_t value;
};

TEST(Scenario, SetsFieldsByName) {
  const GoodSet table[] = {
      {{"--set", "3", "coins", "5"}, player::coins, 5},
      {{"--set", "3", "posX", "-0x200000"}, player::posX, -0x200000},
      {{"--set", "3", "freezeByte", "255"}, player::freezeByte, 255},
      {{"--set", "3", "spectatorByte", "-1"}, player::spectatorByte, -1},
      {{"--set", "3", "inUse", "0xFFFFFFFF"}, player::inUse, 0xFFFFFFFF},
      {{"--set", "3", "ammo0", "9"}, player::ammo, 9},
      {{"--set", "3", "ammo8", "9"}, {player::ammo.offset + 32, 4, true}, 9},
  };
  for (const GoodSet& row : table) {
    const sim::Scenario s = parsed(row.args);
    ASSERT_EQ(s.writes.size(), 1u) << row.args[2];
    EXPECT_EQ(s.writes[0].slot, 3);
    EXPECT_EQ(s.writes[0].field.offset, row.field.offset) << row.args[2];
    EXPECT_EQ(s.writes[0].field.width, row.field.width) << row.args[2];
    EXPECT_EQ(s.writes[0].value, row.value) << row.args[2];
  }
}

TEST(Scenario, RejectsBadCommandLines) {
  const Args table[] = {
      {"--bogus"},
      {"1.23"},
      {"--version"},
      {"--version", "1.25"},
      {"--signature", "256"},
      {"--signature", "0xZ"},
      {"--server", "-1"},
      {"--mode", "0x80000000"},
      {"--level", "64"},
      {"--player", "0", "Name"},
      {"--player", "33", "Name"},
      {"--player", "1", ""},
      {"--player", "1", "ABCDEFGHIJKLMNOPQRSTU"},
      {"--name-bytes", "1", "A7A"},
      {"--name-bytes", "1", "G0"},
      {"--name-bytes", "1", "000102030405060708090A0B0C0D0E0F1011121314FF"},
      {"--set", "1", "name", "0"},
      {"--set", "1", "ammo9", "0"},
      {"--set", "1", "freezeByte", "256"},
      {"--set", "1", "hearts", "0x100000000"},
      {"--set", "1", "hearts", "5x"},
      {"--set", "1", "hearts"},
      {"--players", "0"},
      {"--players", "33"},
      {"--cheat-again", "2", "coins", "7"},
      {"--cheat-again", "0", "coins", "7", "1"},
      {"--cheat-again", "2", "name", "7", "1"},
      {"--cheat-again", "2", "freezeByte", "256", "1"},
      {"--cheat-again", "2", "coins", "7", "-1"},
      {"--rejoin", "soon"},
      {"--heal", "-5"},
      {"--drift", "86400001"},
      {"--idle-flag", "256"},
      {"--log", ""},
      {"--log"},
  };
  for (const Args& args : table) {
    EXPECT_NE(sim::parseScenario(args).error, "") << args[0] << " " << args.size();
  }
}

}  // namespace
