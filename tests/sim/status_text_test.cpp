#include "sim/status_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/sim/sim_fixture.h"

namespace {

namespace player = gamelink::player;
using Lines = std::vector<std::string>;

class StatusTextTest : public simtest::SimFixture {
 protected:
  void seatPlayers(int count) {
    sim::Scenario scenario;
    for (int slot = 1; slot <= count; ++slot) scenario.seats.push_back({slot, {'P'}});
    server_.setUp(scenario);
  }
  bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(StatusTextTest, ShowsTheHostsIdleFields) {
  seatPlayers(1);
  pokeField(1, player::freezeByte, 200);
  pokeField(1, player::spectatorByte, 201);
  pokeField(1, player::spectatorWord, 670);
  poke(set_.idleGlobalFlag, 1, 1);
  for (int entry = 0; entry < gamelink::kAmmoEntries; ++entry) {
    poke(gamelink::ammoAddress(set_, 1, entry), 4, entry - 1);
  }
  const Lines lines = sim::statusLines(server_, 0xE8, 40);
  EXPECT_TRUE(
      has(lines, "Host: freezeByte 200  spectatorByte 201  spectatorWord 670  idleGlobalFlag 1"));
  EXPECT_TRUE(has(lines, "Host ammo: -1 0 1 2 3 4 5 6 7"));
}

TEST_F(StatusTextTest, ListsTheLastTenCommandsWithTheCountOfAll) {
  seatPlayers(12);
  for (int slot = 1; slot <= 12; ++slot) {
    now_ = 1000 * slot;
    type(("kick " + std::to_string(slot)).c_str());
  }
  server_.audit();
  const Lines lines = sim::statusLines(server_, 0xE8, 40);
  const auto heading =
      std::find(lines.begin(), lines.end(), "Commands carried out: 12, the last ones:");
  ASSERT_NE(heading, lines.end());
  ASSERT_EQ(lines.end() - heading, 11);
  EXPECT_EQ(heading[1], "      3.000 s  kick 3 (P)");
  EXPECT_EQ(heading[10], "     12.000 s  kick 12 (P)");
  EXPECT_TRUE(
      has(lines, "Bytes changed from outside: " + std::to_string(server_.outsideChangedBytes())));
}

TEST_F(StatusTextTest, ShowsHowManyEnterKeysCameAndTheLastOne) {
  seatPlayers(1);
  EXPECT_TRUE(has(sim::statusLines(server_, 0xE8, 40),
                  "Enter keys: 0   last (message, scan code, flags): "));
  server_.noteEnterKey({false, false, 0x001C0001});
  server_.noteEnterKey({true, false, 0xC01C0001});
  EXPECT_TRUE(has(sim::statusLines(server_, 0xE8, 40),
                  "Enter keys: 2   last (message, scan code, flags): up 1c c0"));
}

TEST_F(StatusTextTest, ThirtyTwoPlayersFitTheWindowWithTheRestCounted) {
  seatPlayers(32);
  // Thirteen lines around the table; it takes its heading and the count.
  for (std::size_t rows : {29u, 20u}) {
    const Lines lines = sim::statusLines(server_, 0xE8, rows);
    ASSERT_EQ(lines.size(), rows);
    const std::size_t shownSlots = rows - 13 - 2;
    const std::string rest = "  ... " + std::to_string(32 - shownSlots) + " more seated, slots " +
                             std::to_string(shownSlots + 1) + " to 32";
    EXPECT_TRUE(has(lines, rest)) << rows;
    EXPECT_EQ(lines.back(), "Commands carried out: 0");
  }
  // With room for all of them, all are shown and nothing is counted.
  const Lines all = sim::statusLines(server_, 0xE8, 60);
  EXPECT_TRUE(
      has(all, "  32 P                       5    0    0    0   55     0     0   5.00   5.00"));
  EXPECT_EQ(std::count_if(
                all.begin(), all.end(),
                [](const std::string& l) { return l.find("more seated") != std::string::npos; }),
            0);
}

}  // namespace
