/*
 * One constant table pairs field names with their offset, width and signedness, and is served
 * whole as a span or searched for one exact, case-sensitive name. The span points at static
 * storage, so callers may keep it.
 */
#include "sim/player_fields.h"

#include <array>

namespace sim {
namespace {

using namespace gamelink;

// Entries lie 4 bytes apart whatever their width, so entry 3 is at ammo.offset + 12.
constexpr Field ammoEntry(int entry) {
  return Field{player::ammo.offset + 4 * entry, player::ammo.width, player::ammo.isSigned};
}

// Names must stay string literals: region_check.cpp prints name.data() as a C string, which needs
// the terminating zero.
constexpr std::array<NamedField, 22> kFields{{
    {"posX", player::posX},
    {"posY", player::posY},
    {"freezeByte", player::freezeByte},
    {"hearts", player::hearts},
    {"flyMode", player::flyMode},
    {"weapon", player::weapon},
    {"spectatorByte", player::spectatorByte},
    {"food", player::food},
    {"coins", player::coins},
    {"shield", player::shield},
    {"spectatorWord", player::spectatorWord},
    {"character", player::character},
    {"inUse", player::inUse},
    {"ammo0", ammoEntry(0)},
    {"ammo1", ammoEntry(1)},
    {"ammo2", ammoEntry(2)},
    {"ammo3", ammoEntry(3)},
    {"ammo4", ammoEntry(4)},
    {"ammo5", ammoEntry(5)},
    {"ammo6", ammoEntry(6)},
    {"ammo7", ammoEntry(7)},
    {"ammo8", ammoEntry(8)},
}};
static_assert(kAmmoEntries == 9, "the table above lists nine ammunition entries");

}  // namespace

std::span<const NamedField> playerFields() { return kFields; }

std::optional<gamelink::Field> playerFieldByName(std::string_view name) {
  for (const NamedField& entry : kFields) {
    if (entry.name == name) return entry.field;
  }
  return std::nullopt;
}

}  // namespace sim
