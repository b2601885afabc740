#pragma once
// The conversions the guard applies to game values.

#include <cmath>
#include <cstdint>

namespace gamelink {

// 0x200000 position units make one tile.
inline constexpr std::int32_t kUnitsPerTile = 0x200000;

// Divides as floating point and rounds to the nearest whole number, ties to
// even, as the game's own tooling did.
inline std::int32_t divideRoundingToEven(std::int32_t value, double divisor) {
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(value) / divisor));
}

// The tile a position lies on: 3145728 (one and a half tiles) is tile 2,
// 1048576 (half a tile) is tile 0.
inline std::int32_t tileIndex(std::int32_t position) {
  return divideRoundingToEven(position, kUnitsPerTile);
}

// The Toaster counts its ammunition in 32ths.
inline std::int32_t toasterRounds(std::int32_t ammo) { return divideRoundingToEven(ammo, 32.0); }

}  // namespace gamelink
