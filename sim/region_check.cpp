/*
 * Asks the memory about one address range after another and stops at the first it does not cover.
 * For each version the globals come first, then the slots in order, each with its name bytes ahead
 * of the fields from playerFields(). At each level an empty string means covered, so the first
 * description found is passed straight up to the caller.
 */
#include "sim/region_check.h"

#include <array>
#include <cstdio>

#include "sim/player_fields.h"

namespace sim {
namespace {

using gamelink::Address;
using gamelink::AddressSet;

struct Need {
  const char* what;
  Address address;
  int bytes;
};

std::array<Need, 7> globalsOf(const AddressSet& set) {
  return {{
      {"ServerRunning", set.serverRunning, 1},
      {"GameMode", set.gameMode, 4},
      {"LevelWidth", set.levelWidth, 4},
      {"LevelHeight", set.levelHeight, 4},
      {"IdleGlobalFlag", set.idleGlobalFlag, 1},
      {"ChatBuffer", set.chatBuffer, gamelink::kChatLineBytes},
      {"letcount", set.letcount, 2},
  }};
}

// Slot 0 marks a global, since real slots start at 1. snprintf cuts a text that would not fit the
// buffer instead of running past it.
std::string describe(const AddressSet& set, const Need& need, int slot) {
  char text[120];
  if (slot == 0) {
    std::snprintf(text, sizeof text, "%s of version %s at 0x%X (%d bytes)", need.what,
                  set.versionName, static_cast<unsigned>(need.address), need.bytes);
  } else {
    std::snprintf(text, sizeof text, "%s of slot %d, version %s, at 0x%X (%d bytes)", need.what,
                  slot, set.versionName, static_cast<unsigned>(need.address), need.bytes);
  }
  return text;
}

bool covered(const GameMemory& memory, const Need& need) {
  return memory.covers(need.address, static_cast<std::size_t>(need.bytes));
}

std::string firstUncoveredSlotField(const GameMemory& memory, const AddressSet& set, int slot) {
  // The name has its own check because playerFields() lists only numeric fields.
  const Need name{"name", gamelink::slotAddress(set, slot, gamelink::player::name),
                  gamelink::kNameBytes};
  if (!covered(memory, name)) return describe(set, name, slot);
  for (const NamedField& entry : playerFields()) {
    const Need need{entry.name.data(), gamelink::slotAddress(set, slot, entry.field),
                    entry.field.width};
    if (!covered(memory, need)) return describe(set, need, slot);
  }
  return {};
}

std::string firstUncoveredOf(const GameMemory& memory, const AddressSet& set) {
  for (const Need& need : globalsOf(set)) {
    if (!covered(memory, need)) return describe(set, need, 0);
  }
  for (int slot = 1; slot <= gamelink::kSlotCount; ++slot) {
    std::string missing = firstUncoveredSlotField(memory, set, slot);
    if (!missing.empty()) return missing;
  }
  return {};
}

}  // namespace

// Version 1.24 is looked at only when 1.23 has nothing missing, so a gap in both is reported for
// 1.23.
std::string firstUncovered(const GameMemory& memory) {
  std::string missing = firstUncoveredOf(memory, gamelink::kVersion123);
  if (missing.empty()) missing = firstUncoveredOf(memory, gamelink::kVersion124);
  return missing;
}

}  // namespace sim
