#pragma once
// The player fields a scenario may set, by the names the address table uses.

#include <optional>
#include <span>
#include <string_view>

#include "gamelink/address_set.h"

namespace sim {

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
