#pragma once
// The player fields a scenario may set, by the names the address table uses.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gamelink/address_set.h"

namespace sim {

// Positions count this many units per tile; new players start on tile 5, 5.
inline constexpr std::int64_t kUnitsPerTile = 0x200000;
inline constexpr std::int64_t kStartTile = 5;

struct NamedField {
  std::string_view name;
  gamelink::Field field;
};

// Every settable field: the numeric fields of gamelink::player and the nine
// ammunition entries ammo0 to ammo8. The name bytes are not a number and are
// set by seating a player instead.
std::span<const NamedField> playerFields();

std::optional<gamelink::Field> playerFieldByName(std::string_view name);

}  // namespace sim
