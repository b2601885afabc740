#pragma once
// The bytes that hold the game values at the game's own addresses, inside
// this program's image.

#include "sim/game_memory.h"

namespace sim {

// The lowest and the highest game address, rounded out to whole pages.
inline constexpr gamelink::Address kNeededBegin = 0x549000;
inline constexpr gamelink::Address kNeededEnd = 0x5F4000;

// The image starts at 0x400000 and its first section at 0x401000, so a
// region this long, starting anywhere from there up to kNeededBegin, ends at
// or beyond kNeededEnd.
inline constexpr std::size_t kRegionBytes = kNeededEnd - 0x401000;

// A view of the region at the address it really got. If that address does
// not fit 32 bits the view is empty, so the region check refuses it.
GameMemory fixedRegion();

}  // namespace sim
