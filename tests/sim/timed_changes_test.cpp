#include "sim/timed_changes.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/sim/sim_fixture.h"

namespace {

namespace player = gamelink::player;
using Events = std::vector<std::string>;

class TimedChangesTest : public simtest::SimFixture {
 protected:
  void start(sim::Scenario scenario) {
    scenario.seats = {{1, {'H', 'o', 's', 't'}}, {2, {'P', '2'}}, {3, {'P', '3'}}};
    server_.setUp(scenario);
    changes_.emplace(scenario);
  }
  Events tickAt(std::int64_t time) {
    now_ = time;
    changes_->tick(server_);
    return takeEvents();
  }

  std::optional<sim::TimedChanges> changes_;
};

TEST_F(TimedChangesTest, NothingToDoNeedsNoTicks) {
  start({});
  EXPECT_FALSE(changes_->needsTicks());
  sim::Scenario rejoinOnly;
  rejoinOnly.rejoinMs = 5;
  EXPECT_TRUE(sim::TimedChanges(rejoinOnly).needsTicks());
}

TEST_F(TimedChangesTest, ACheaterPutsTheValueBackTheDelayAfterItWasSeenReset) {
  sim::Scenario scenario;
  scenario.cheats = {{2, "coins", player::coins, 7, 200},
                     {2, "freezeByte", player::freezeByte, -1, 0}};
  start(scenario);
  EXPECT_EQ(server_.field(2, player::coins), 7);
  EXPECT_EQ(server_.field(2, player::freezeByte), 255);
  EXPECT_EQ(tickAt(10), Events{});

  pokeField(2, player::coins, 0);  // coins of slot 2 at 0x5C8E78
  EXPECT_EQ(tickAt(100), Events{}) << "first seen here";
  EXPECT_EQ(tickAt(299), Events{});
  EXPECT_EQ(tickAt(300), (Events{"300 changed 0x5C8E78 07 00", "300 cheat 2 coins 7"}));
  EXPECT_EQ(server_.field(2, player::coins), 7);

  // Put back by someone else before the delay ran out: the wait starts afresh.
  pokeField(2, player::coins, 1);
  tickAt(400);
  pokeField(2, player::coins, 7);
  tickAt(500);
  pokeField(2, player::coins, 1);
  EXPECT_EQ(tickAt(550), Events{});
  EXPECT_EQ(tickAt(749), Events{});
  EXPECT_EQ(tickAt(750).back(), "750 cheat 2 coins 7");

  // A delay of 0 puts it back on the tick that sees it.
  pokeField(2, player::freezeByte, 0);
  EXPECT_EQ(tickAt(800).back(), "800 cheat 2 freezeByte 255");
}

TEST_F(TimedChangesTest, AnEmptySlotDoesNotCheat) {
  sim::Scenario scenario;
  scenario.cheats = {{2, "coins", player::coins, 7, 0}};
  start(scenario);
  pokeField(2, player::inUse, 0);
  pokeField(2, player::coins, 0);
  EXPECT_EQ(tickAt(1000), (Events{}));
  EXPECT_EQ(server_.field(2, player::coins), 0);
}

TEST_F(TimedChangesTest, HurtPlayersHealToFiveTheDelayAfterTheyWereSeenHurt) {
  sim::Scenario scenario;
  scenario.healMs = 100;
  start(scenario);
  struct Hurt {
    int slot;
    std::int64_t hearts;
    bool heals;
  };
  const Hurt cases[] = {{1, 4, true}, {2, -2147483647 - 1, true}, {3, 5, false}};
  for (const Hurt& c : cases) pokeField(c.slot, player::hearts, c.hearts);
  pokeField(4, player::hearts, 1);  // an empty slot
  tickAt(20);
  server_.audit();
  takeEvents();
  EXPECT_EQ(tickAt(119), Events{});
  EXPECT_EQ(tickAt(120), (Events{"120 heal 1 5", "120 heal 2 5"}));
  for (const Hurt& c : cases) {
    EXPECT_EQ(server_.field(c.slot, player::hearts), c.heals ? 5 : c.hearts) << c.slot;
  }
  EXPECT_EQ(server_.field(4, player::hearts), 1);
}

TEST_F(TimedChangesTest, TheHostsIdleFieldsDriftOnABeatFromTheStart) {
  sim::Scenario scenario;
  scenario.driftMs = 1000;
  scenario.idleGlobalFlag = 1;
  start(scenario);
  const gamelink::Field held[] = {player::freezeByte, player::spectatorByte, player::spectatorWord,
                                  player::flyMode,    player::shield,        player::weapon};
  for (const gamelink::Field& field : held) pokeField(1, field, 200);
  pokeField(1, player::posX, -1);
  server_.audit();
  takeEvents();
  EXPECT_EQ(tickAt(999), Events{});
  EXPECT_EQ(tickAt(1003), Events{"1003 drift"});
  for (const gamelink::Field& field : held) EXPECT_EQ(server_.field(1, field), 0);
  EXPECT_EQ(server_.field(1, player::hearts), 4);
  EXPECT_EQ(server_.field(1, player::character), 55);
  EXPECT_EQ(server_.field(1, player::posX), 5 * 0x200000);
  EXPECT_EQ(server_.field(1, player::posY), 5 * 0x200000);
  for (int entry = 0; entry < gamelink::kAmmoEntries; ++entry) {
    EXPECT_EQ(memory_.read(gamelink::ammoAddress(set_, 1, entry), 4, true), 3) << entry;
  }
  EXPECT_EQ(memory_.read(set_.idleGlobalFlag, 1, false), 0);

  pokeField(1, player::freezeByte, 200);  // slot 1's freezeByte at 0x5C853A
  EXPECT_EQ(tickAt(1999), Events{});
  EXPECT_EQ(tickAt(2001), (Events{"2001 changed 0x5C853A 00 c8", "2001 drift"}));
  EXPECT_EQ(tickAt(9000), Events{"9000 drift"}) << "late, once";
  EXPECT_EQ(tickAt(9999), Events{});
  EXPECT_EQ(tickAt(10000), Events{"10000 drift"});
}

}  // namespace
