// The address sets pinned to the game's own addresses.

#include <gtest/gtest.h>

#include "gamelink/address_set.h"
#include "gamelink/conversions.h"
#include "gamelink/game_link.h"
#include "platform/fake/fake_system.h"

namespace {

using gamelink::Address;
using gamelink::Field;
namespace player = gamelink::player;

struct SlotOneAddress {
  const char* name;
  const Field& field;
  Address v123;
  Address v124;
};

TEST(MemoryMapTest, SlotOneFieldsLieAtTheGamesAddresses) {
  const SlotOneAddress table[] = {
      {"posX", player::posX, 0x5A4EEC, 0x5C850C},
      {"posY", player::posY, 0x5A4EF0, 0x5C8510},
      {"freezeByte", player::freezeByte, 0x5A4F1A, 0x5C853A},
      {"hearts", player::hearts, 0x5A4F1E, 0x5C853E},
      {"name", player::name, 0x5A4F28, 0x5C8548},
      {"flyMode", player::flyMode, 0x5A4F68, 0x5C8588},
      {"weapon", player::weapon, 0x5A5028, 0x5C8648},
      {"spectatorByte", player::spectatorByte, 0x5A508C, 0x5C86AC},
      {"food", player::food, 0x5A52B0, 0x5C88D0},
      {"coins", player::coins, 0x5A52B4, 0x5C88D4},
      {"ammo", player::ammo, 0x5A52E4, 0x5C8904},
      {"shield", player::shield, 0x5A534C, 0x5C896C},
      {"spectatorWord", player::spectatorWord, 0x5A5350, 0x5C8970},
      {"character", player::character, 0x5A535C, 0x5C897C},
      {"inUse", player::inUse, 0x5A546C, 0x5C8A8C},
  };
  for (const SlotOneAddress& row : table) {
    EXPECT_EQ(gamelink::slotAddress(gamelink::addressSet(0), 1, row.field), row.v123) << row.name;
    EXPECT_EQ(gamelink::slotAddress(gamelink::addressSet(1), 1, row.field), row.v124) << row.name;
    // Every player address of the newer version is the same distance up.
    for (int slot : {1, 17, 32}) {
      EXPECT_EQ(gamelink::slotAddress(gamelink::kVersion124, slot, row.field) -
                    gamelink::slotAddress(gamelink::kVersion123, slot, row.field),
                0x23620u)
          << row.name;
    }
  }
}

struct FieldShape {
  const char* name;
  const Field& field;
  int width;
  bool isSigned;
};

TEST(MemoryMapTest, EveryPlayerFieldHasItsWidthAndSignedness) {
  const FieldShape fields[] = {
      {"posX", player::posX, 4, true},
      {"posY", player::posY, 4, true},
      {"freezeByte", player::freezeByte, 1, false},
      {"hearts", player::hearts, 4, true},
      {"name", player::name, 21, false},
      {"flyMode", player::flyMode, 4, true},
      {"weapon", player::weapon, 4, true},
      {"spectatorByte", player::spectatorByte, 1, false},
      {"food", player::food, 4, true},
      {"coins", player::coins, 4, true},
      {"ammo", player::ammo, 4, true},
      {"shield", player::shield, 4, true},
      {"spectatorWord", player::spectatorWord, 4, true},
      {"character", player::character, 4, true},
      {"inUse", player::inUse, 4, true},
  };
  for (const FieldShape& row : fields) {
    EXPECT_EQ(row.field.width, row.width) << row.name;
    EXPECT_EQ(row.field.isSigned, row.isSigned) << row.name;
  }
  EXPECT_EQ(gamelink::kNameBytes, 21);
  EXPECT_EQ(gamelink::kAmmoEntries, 9);
}

TEST(MemoryMapTest, GlobalsAndTheirFixedDistances) {
  const gamelink::AddressSet& v123 = gamelink::addressSet(0);
  const gamelink::AddressSet& v124 = gamelink::addressSet(1);
  EXPECT_EQ(&gamelink::addressSet(7), &v124);  // any nonzero index is the newer game
  EXPECT_EQ(v123.serverRunning, 0x5A53FCu);
  EXPECT_EQ(v124.serverRunning, 0x5C8A1Cu);
  EXPECT_EQ(v123.gameMode, 0x5A4B68u);
  EXPECT_EQ(v124.gameMode, 0x5C8188u);
  EXPECT_EQ(v123.levelWidth, 0x54942Fu);
  EXPECT_EQ(v123.levelHeight, 0x54944Fu);
  EXPECT_EQ(v124.levelWidth - v123.levelWidth, 0x6200u);
  EXPECT_EQ(v124.levelHeight - v123.levelHeight, 0x6200u);
  EXPECT_EQ(v123.idleGlobalFlag, 0x57AA40u);
  EXPECT_EQ(v124.idleGlobalFlag, 0x59E060u);
  EXPECT_EQ(v123.chatBuffer, 0x58A640u);
  EXPECT_EQ(v124.chatBuffer, 0x5ADC60u);
  EXPECT_EQ(v123.letcount, 6095148u);
  EXPECT_EQ(v124.letcount, 6240076u);
  for (const gamelink::AddressSet* set : {&v123, &v124}) {
    EXPECT_EQ(set->serverRunning, set->slotBase + 1296);
    EXPECT_EQ(set->gameMode, set->serverRunning - 2196);
    EXPECT_EQ(set->serverRunning - 176, gamelink::slotAddress(*set, 1, player::shield));
    EXPECT_EQ(set->serverRunning - 1172, gamelink::slotAddress(*set, 1, player::flyMode));
  }
  EXPECT_EQ(v123.resetCharacter, 54);
  EXPECT_EQ(v124.resetCharacter, 55);
}

TEST(MemoryMapTest, SlotsAreA1444ByteStrideApart) {
  EXPECT_EQ(gamelink::slotAddress(gamelink::kVersion123, 32, player::inUse), 0x5B0348u);
  EXPECT_EQ(gamelink::slotAddress(gamelink::kVersion124, 32, player::inUse), 0x5D3968u);
  EXPECT_EQ(gamelink::ammoAddress(gamelink::kVersion123, 1, 4), 0x5A52E4u + 16);
  EXPECT_EQ(gamelink::ammoAddress(gamelink::kVersion123, 2, 8), 0x5A52E4u + 1444 + 32);
}

TEST(MemoryMapTest, PositionsBecomeTilesRoundingHalvesToEven) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {3145728, 2},  {1048576, 0},   {0x200000, 1},  {-0x200000, -1},
      {-0x500000, -2}, {-0x500001, -3}, {0x500000, 2}, {0x700000, 4},
      {0, 0},        {INT32_MAX, 1024}, {INT32_MIN, -1024},
  };
  for (const auto& [position, tile] : cases) EXPECT_EQ(gamelink::tileIndex(position), tile) << position;
}

TEST(MemoryMapTest, ToasterAmmunitionCountsInThirtySecondths) {
  EXPECT_EQ(gamelink::toasterRounds(1616), 50);  // 50.5 rounds to 50
  EXPECT_EQ(gamelink::toasterRounds(1617), 51);
  EXPECT_EQ(gamelink::toasterRounds(1648), 52);  // 51.5 rounds to 52
  EXPECT_EQ(gamelink::toasterRounds(-16), 0);
}

TEST(MemoryMapTest, HeartsReadAsThreeBytes) {
  platform::FakeSystem system;
  system.startGame();
  const Address hearts = gamelink::slotAddress(gamelink::kVersion123, 5, player::hearts);
  const gamelink::GameLink link = gamelink::AttachGame(system);
  const std::pair<std::vector<std::uint8_t>, std::int32_t> cases[] = {
      {{0x06, 0x00, 0x00, 0xAA}, 6}, {{0x05, 0x01, 0x00, 0xAA}, 261}};
  for (const auto& [bytes, expected] : cases) {
    system.poke(platform::FakeSystem::kGameProcessId, hearts, bytes);
    std::int32_t work = 0;
    gamelink::ReadGameMemory(system, link.phandle, hearts, 3, work);
    EXPECT_EQ(work, expected);
  }
  gamelink::DetachGame(system, link.phandle);
  EXPECT_EQ(system.openHandleCount(), 0);
}

}  // namespace
