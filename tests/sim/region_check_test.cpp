#include "sim/region_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The lowest address in use is LevelWidth of 1.23 at 0x54942F; the highest
// byte is the second byte of letcount of 1.24 at 0x5F374D.
constexpr gamelink::Address kLowest = 0x54942F;
constexpr gamelink::Address kPastHighest = 0x5F374E;

std::string uncoveredIn(gamelink::Address begin, gamelink::Address end) {
  std::vector<std::uint8_t> bytes(end - begin);
  return sim::firstUncovered(sim::GameMemory(begin, bytes));
}

TEST(RegionCheck, AcceptsARegionFromLowestToHighest) {
  EXPECT_EQ(uncoveredIn(kLowest, kPastHighest), "");
}

TEST(RegionCheck, NamesTheLowestAddressWhenTheRegionStartsAboveIt) {
  EXPECT_EQ(uncoveredIn(kLowest + 1, kPastHighest),
            "LevelWidth of version 1.23 at 0x54942F (4 bytes)");
}

TEST(RegionCheck, NamesTheHighestWhenTheRegionEndsOneByteShort) {
  EXPECT_EQ(uncoveredIn(kLowest, kPastHighest - 1),
            "letcount of version 1.24 (TSF) at 0x5F374C (2 bytes)");
}

}  // namespace
