#include "gamelink/game_link.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_system.h"

namespace {

using gamelink::GameLink;
using platform::FakeSystem;

class GameLinkTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(system.openHandleCount(), 0); }
  FakeSystem system;
};

TEST_F(GameLinkTest, AttachFindsTheWindowItsProcessAndOpensIt) {
  const platform::Handle window = system.startGame();
  GameLink link = gamelink::AttachGame(system);
  EXPECT_EQ(link.hwnd, window);
  EXPECT_EQ(link.pid, FakeSystem::kGameProcessId);
  EXPECT_NE(link.phandle, 0);
  gamelink::DetachGame(system, link.phandle);
}

TEST_F(GameLinkTest, AttachReportsEachFailureByItsZeroField) {
  GameLink none = gamelink::AttachGame(system);
  EXPECT_EQ(none.hwnd, 0);
  EXPECT_EQ(none.phandle, 0);

  system.startGame();
  system.faults.openFails = true;
  GameLink refused = gamelink::AttachGame(system);
  EXPECT_NE(refused.hwnd, 0);
  EXPECT_EQ(refused.phandle, 0);

  // The game exits between the window look-up and the open.
  system.faults.openFails = false;
  system.faults.vanishAfterCalls = 3;  // just before the open
  GameLink vanished = gamelink::AttachGame(system);
  EXPECT_NE(vanished.hwnd, 0);
  EXPECT_EQ(vanished.phandle, 0);
}

struct ReadCase {
  std::vector<std::uint8_t> bytes;
  int size;
  std::int32_t expected;
};

TEST_F(GameLinkTest, ReadsZeroExtendNarrowWidthsAndSignFourBytes) {
  const ReadCase cases[] = {
      {{0xFF}, 1, 255},
      {{0x06, 0x00, 0x00, 0x77}, 3, 6},
      {{0x05, 0x01, 0x00, 0x77}, 3, 261},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 3, 0xFFFFFF},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 4, -1},
      {{0x00, 0x00, 0xE0, 0xFF}, 4, -0x200000},
  };
  system.startGame();
  GameLink link = gamelink::AttachGame(system);
  for (const ReadCase& c : cases) {
    system.poke(FakeSystem::kGameProcessId, 0x5000, c.bytes);
    std::int32_t work = 12345;
    gamelink::ReadGameMemory(system, link.phandle, 0x5000, c.size, work);
    EXPECT_EQ(work, c.expected) << "size " << c.size;
  }
  gamelink::DetachGame(system, link.phandle);
}

TEST_F(GameLinkTest, SizesBeyondTheFourBytesOfTheWorkValueAreRefused) {
  // A field's full width (the 21-byte name) would run past the work value.
  system.startGame();
  system.poke(FakeSystem::kGameProcessId, 0x5000, std::vector<std::uint8_t>(32, 0x41));
  GameLink link = gamelink::AttachGame(system);
  for (int size : {0, -1, 5, 21}) {
    SCOPED_TRACE(size);
    std::int32_t work = 7;
    EXPECT_THROW(gamelink::ReadGameMemory(system, link.phandle, 0x5000, size, work),
                 std::invalid_argument);
    EXPECT_EQ(work, 7);
    EXPECT_THROW(gamelink::WriteGameMemory(system, link.phandle, 0x5000, 0, size),
                 std::invalid_argument);
    EXPECT_TRUE(system.takeWrites().empty());
  }
  gamelink::DetachGame(system, link.phandle);
}

TEST_F(GameLinkTest, AFailedReadLeavesTheWorkValueAsItWas) {
  system.startGame();
  system.poke32(0x5000, 99);
  GameLink link = gamelink::AttachGame(system);
  std::int32_t work = 7;
  system.faults.readFails = true;
  gamelink::ReadGameMemory(system, link.phandle, 0x5000, 4, work);
  EXPECT_EQ(work, 7);
  system.faults.readFails = false;
  system.endGame();  // the handle stays open but the process is gone
  gamelink::ReadGameMemory(system, link.phandle, 0x5000, 4, work);
  EXPECT_EQ(work, 7);
  gamelink::WriteGameMemory(system, link.phandle, 0x5000, 1, 4);  // no failure surfaces
  gamelink::DetachGame(system, link.phandle);
}

TEST_F(GameLinkTest, WritesTheLowBytesLittleEndian) {
  system.startGame();
  system.poke32(0x5000, 0x11223344);
  GameLink link = gamelink::AttachGame(system);
  gamelink::WriteGameMemory(system, link.phandle, 0x5000, 0x0A0B0C0D, 1);
  EXPECT_EQ(system.peek32(0x5000), 0x1122330D);
  gamelink::WriteGameMemory(system, link.phandle, 0x5000, 10, 2);
  EXPECT_EQ(system.peek32(0x5000), 0x1122000A);
  gamelink::WriteGameMemory(system, link.phandle, 0x5000, -0x200000, 4);
  EXPECT_EQ(system.peek(0x5000, 4), (std::vector<std::uint8_t>{0x00, 0x00, 0xE0, 0xFF}));
  gamelink::DetachGame(system, link.phandle);
}

TEST_F(GameLinkTest, GuardClosesOnEveryPathUnlessTheHandleIsHandedOn) {
  system.startGame();
  try {
    gamelink::ProcessHandleGuard guard(system, gamelink::AttachGame(system).phandle);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(system.openHandleCount(), 0);
  platform::Handle handed = 0;
  {
    gamelink::ProcessHandleGuard guard(system, gamelink::AttachGame(system).phandle);
    handed = guard.release();
  }
  EXPECT_TRUE(system.handleOpen(handed));
  gamelink::DetachGame(system, handed);
}

}  // namespace
