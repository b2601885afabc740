#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tests/unit/program_fixture.h"

namespace quellmark::testing {
namespace {

namespace player = gamelink::player;
using gamelink::AddressSet;
using platform::FakeSystem;
using platform::FakeWrite;

constexpr int kFirstTick = 257;
// The idle-server types by their member of Option2; 0 leaves "Idle server" unticked.
constexpr int kNoIdleServer = 0;
constexpr int kSpectator = 1;
constexpr int kSnowman = 2;
constexpr int kQuellmark = 3;
const std::vector<std::uint8_t> kOneHeart = {1, 0, 0, 0};

gamelink::Address hearts(int slot, int version = 0) {
  return gamelink::slotAddress(gamelink::addressSet(version), slot, player::hearts);
}

// A server of the version and a session with "InstaGib" (and "Idle server"
// of the given type) started on it; then the changes the game makes before the
// first tick. The clock stops just before that tick, with every write so far
// taken away.
void startInstaGibSession(Sandbox& box, int idleType, int version = 0,
                          const std::function<void(FakeSystem&)>& game = nullptr) {
  const AddressSet& set = gamelink::addressSet(version);
  box.program.form1.show();
  box.system.startGame();
  box.system.poke8(gamelink::kVersionSignature,
                   version == 0 ? gamelink::kSignature123 : gamelink::kSignature124);
  box.system.poke32(set.gameMode, 1);
  box.system.poke8(set.serverRunning, 1);
  box.program.form1.Combo1.setListIndex(version);
  if (idleType != kNoIdleServer) {
    box.program.form1.Check1.setValue(1);
    box.program.form1.Option2(idleType).select();
  }
  box.program.form1.Check19.setValue(1);
  box.program.form1.Command2.click();
  if (game) game(box.system);
  box.toolkit.advance(kFirstTick - 1);
  box.system.takeWriteRecords();
}

class InstaGibTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(box.system.openHandleCount(), 0); }
  std::vector<FakeWrite> firstTick() {
    box.toolkit.advance(1);
    return box.system.takeWriteRecords();
  }

  Sandbox box;
  FakeSystem& system = box.system;
  Form3& guard = box.program.form3;
};

TEST_F(InstaGibTest, HeartsOfTwoOrMoreBecomeExactlyOne) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  struct HeartsCase {
    std::int32_t before;
    bool written;
  };
  // Slot 2 onwards, one value each; no slot holds a player.
  const HeartsCase cases[] = {
      {2, true}, {1, false},       {0, false},    {-1, false},        {kLowest, false},
      {5, true}, {kHighest, true}, {0x100, true}, {0x01000000, true}, {-2, false},
  };
  startInstaGibSession(box, kNoIdleServer, 0, [&](FakeSystem& g) {
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
      g.poke32(hearts(i + 2), cases[i].before);
  });
  std::vector<FakeWrite> expected;
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    if (cases[i].written) expected.push_back({hearts(i + 2), kOneHeart});
  }
  EXPECT_EQ(firstTick(), expected);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].before);
    EXPECT_EQ(system.peek32(hearts(i + 2)), cases[i].written ? 1 : cases[i].before);
  }
}

TEST_F(InstaGibTest, EverySlotIsWrittenWhetherAPlayerHoldsItOrNot) {
  for (int version : {0, 1}) {
    SCOPED_TRACE(version);
    Sandbox one;
    startInstaGibSession(one, kNoIdleServer, version, [&](FakeSystem& g) {
      for (int slot = 1; slot <= 32; ++slot) {
        g.poke32(hearts(slot, version), 3);
        const gamelink::Address inUse =
            gamelink::slotAddress(gamelink::addressSet(version), slot, player::inUse);
        g.poke32(inUse, slot % 2);
      }
    });
    one.toolkit.advance(1);
    std::vector<FakeWrite> expected;
    for (int slot = 1; slot <= 32; ++slot) expected.push_back({hearts(slot, version), kOneHeart});
    EXPECT_EQ(one.system.takeWriteRecords(), expected);
    EXPECT_EQ(one.system.openHandleCount(), 0);
  }
}

TEST_F(InstaGibTest, TheHostIsSparedOnlyWhileIdleServerIsTicked) {
  for (bool idleServer : {false, true}) {
    SCOPED_TRACE(idleServer);
    Sandbox one;
    startInstaGibSession(one, idleServer ? kQuellmark : kNoIdleServer, 0, [](FakeSystem& g) {
      g.poke32(hearts(1), 4);
      g.poke32(hearts(2), 4);
    });
    // The idle server gives the host 3 hearts at 98 and 196 ms.
    const std::int32_t hostBefore = one.system.peek32(hearts(1));
    one.toolkit.advance(1);
    std::vector<FakeWrite> expected = {{hearts(2), kOneHeart}};
    if (!idleServer) expected.insert(expected.begin(), {hearts(1), kOneHeart});
    EXPECT_EQ(one.system.takeWriteRecords(), expected);
    EXPECT_EQ(one.system.peek32(hearts(1)), idleServer ? hostBefore : 1);
  }
}

TEST_F(InstaGibTest, HealingIsUndoneOnTheNextTick) {
  startInstaGibSession(box, kNoIdleServer, 0, [](FakeSystem& g) { g.poke32(hearts(7), 5); });
  firstTick();
  EXPECT_EQ(system.peek32(hearts(7)), 1);
  system.poke32(hearts(7), 3);
  system.poke32(hearts(32), 2);
  box.toolkit.advance(257);
  EXPECT_EQ(system.peek32(hearts(7)), 1);
  EXPECT_EQ(system.peek32(hearts(32)), 1);
}

TEST_F(InstaGibTest, WithBothOnTheHostKeepsTheIdleServersHearts) {
  const std::pair<int, std::int32_t> types[] = {{kQuellmark, 3}, {kSnowman, 5}, {kSpectator, 5}};
  for (const auto& [type, idleHearts] : types) {
    SCOPED_TRACE(type);
    Sandbox one;
    startInstaGibSession(one, type, 0, [](FakeSystem& g) { g.poke32(hearts(2), 5); });
    one.toolkit.advance(2000);
    EXPECT_EQ(one.system.peek32(hearts(1)), idleHearts);
    EXPECT_EQ(one.system.peek32(hearts(2)), 1);
    EXPECT_EQ(one.system.openHandleCount(), 0);
  }
}

TEST_F(InstaGibTest, AFailedReadLeavesThePreviousSlotsValue) {
  // Slot 3 cannot be read, so its write is decided on slot 2's 7 hearts; the
  // write fails too, as the whole field lies on the same missing page.
  startInstaGibSession(box, kNoIdleServer, 0, [](FakeSystem& g) {
    g.poke32(hearts(2), 7);
    g.poke32(hearts(3), 9);
    g.faults.inaccessible.insert(hearts(3) + 3);
  });
  EXPECT_EQ(firstTick(), (std::vector<FakeWrite>{{hearts(2), kOneHeart}}));
  EXPECT_EQ(system.peek32(hearts(3)), 9);
  EXPECT_TRUE(guard.InstaGib.enabled());
}

struct GoneCase {
  const char* what;
  std::function<void(FakeSystem&)> happen;
};

TEST_F(InstaGibTest, AGameThatIsGoneEndsTheSessionWithoutAMessage) {
  const GoneCase cases[] = {
      {"game closed", [](FakeSystem& s) { s.endGame(); }},
      {"open fails", [](FakeSystem& s) { s.faults.openFails = true; }},
      {"gone before its process is asked", [](FakeSystem& s) { s.faults.vanishAfterCalls = 2; }},
      {"gone between look-up and open", [](FakeSystem& s) { s.faults.vanishAfterCalls = 3; }},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox one;
    startInstaGibSession(one, kNoIdleServer);
    c.happen(one.system);
    one.toolkit.advance(1);
    EXPECT_FALSE(one.program.form3.loaded());
    EXPECT_FALSE(one.program.form3.InstaGib.enabled());
    EXPECT_TRUE(one.program.form1.visible());
    EXPECT_TRUE(one.toolkit.messageBoxes().empty());
    EXPECT_FALSE(one.program.form4.loaded());
    EXPECT_EQ(one.system.openHandleCount(), 0);
  }
}

TEST_F(InstaGibTest, AGameThatExitsInsideTheWalkEndsTheSessionOnTheNextTick) {
  startInstaGibSession(box, kNoIdleServer, 0, [](FakeSystem& g) {
    for (int slot = 1; slot <= 32; ++slot) g.poke32(hearts(slot), 4);
  });
  // Look-up, process, open; then slot 1 and slot 2 are read and written.
  system.faults.vanishAfterCalls = 8;
  EXPECT_EQ(firstTick(), (std::vector<FakeWrite>{{hearts(1), kOneHeart}, {hearts(2), kOneHeart}}));
  EXPECT_EQ(system.openHandleCount(), 0);
  EXPECT_TRUE(guard.loaded());
  box.toolkit.advance(257);
  EXPECT_FALSE(guard.loaded());
  EXPECT_TRUE(box.toolkit.messageBoxes().empty());
}

struct ErrorCase {
  const char* what;
  int version;
  int readsFirst;  // the reads that go through before the one that fails
  int y;
  std::int32_t final;
};

TEST_F(InstaGibTest, AFailureInsideTheWalkReportsTheSlotBeingHandled) {
  const ErrorCase cases[] = {
      {"first slot", 0, 0, 1, 0},
      // Slot 3's read fails quietly, so final still holds slot 2's 7.
      {"after a failed read", 0, 3, 4, 7},
      {"last slot, 1.24", 1, 31, 32, 2},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox one;
    const int version = c.version;
    startInstaGibSession(one, kNoIdleServer, version, [&](FakeSystem& g) {
      g.poke32(hearts(2, version), 7);
      g.faults.inaccessible.insert(hearts(3, version));
      g.poke32(hearts(31, version), 2);
    });
    std::string line;
    one.toolkit.onModal = [&](tk::Form& shown) {
      EXPECT_EQ(&shown, &one.program.form4);
      EXPECT_EQ(one.program.form3.Label2.caption(), "ERROR");
      EXPECT_FALSE(one.program.form3.InstaGib.enabled());
      EXPECT_EQ(one.system.openHandleCount(), 0);
      line = one.program.form4.Text1.text();
      one.program.form4.GoMain();
    };
    one.system.faults.readThrows = true;
    one.system.faults.readsBeforeThrow = c.readsFirst;
    one.toolkit.advance(1);
    EXPECT_EQ(line,
              "sub =InstaGib_Timer - for loop, error number =51, error type =Simulated "
              "failure inside a read, ver =" +
                  std::to_string(version) +
                  ", hwnd =" + std::to_string(one.system.findWindow("DDWndClass", nullptr)) +
                  ", pid =200, phandle =" + std::to_string(one.system.lastHandleOpened()) +
                  ", adres =" + std::to_string(hearts(c.y, version)) +
                  ", final =" + std::to_string(c.final) + ", y =" + std::to_string(c.y));
    EXPECT_FALSE(one.program.form3.loaded());
  }
}

}  // namespace
}  // namespace quellmark::testing
