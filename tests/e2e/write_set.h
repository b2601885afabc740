#pragma once
// The bytes of the game that the tool may change in a guard session, by what
// the session runs: the write audit of the stand-in must find nothing else.

#include <cstdint>
#include <set>

#include "gamelink/address_set.h"

namespace e2e {

enum class IdleType { None, Quellmark, Snowman, Spectator };

inline std::set<std::uint32_t> listedWrites(const gamelink::AddressSet& set,
                                            IdleType idle = IdleType::None, bool instaGib = false) {
  namespace player = gamelink::player;
  std::set<std::uint32_t> allowed;
  const auto add = [&](std::uint32_t address, int bytes) {
    for (int k = 0; k < bytes; ++k) allowed.insert(address + static_cast<std::uint32_t>(k));
  };
  const auto host = [&](const gamelink::Field& field, int bytes) {
    add(gamelink::slotAddress(set, 1, field), bytes);
  };
  // The scan's reset of a guest it caught, and the punishment's command.
  for (int slot = 2; slot <= gamelink::kSlotCount; ++slot) {
    for (const gamelink::Field& field :
         {player::hearts, player::coins, player::food, player::shield, player::weapon,
          player::flyMode, player::character, player::posX, player::posY}) {
      add(gamelink::slotAddress(set, slot, field), 4);
    }
    for (int entry = 0; entry < 8; ++entry) add(gamelink::ammoAddress(set, slot, entry), 4);
    if (instaGib) add(gamelink::slotAddress(set, slot, player::hearts), 4);
  }
  add(set.chatBuffer, gamelink::kChatLineBytes);
  add(set.letcount, 2);
  // InstaGib spares the host while the idle server holds him.
  if (instaGib && idle == IdleType::None) host(player::hearts, 4);
  switch (idle) {
    case IdleType::None:
      break;
    case IdleType::Quellmark:
      host(player::hearts, 1);
      host(player::character, 1);
      host(player::posX, 4);
      host(player::posY, 4);
      add(set.idleGlobalFlag, 1);
      break;
    case IdleType::Snowman:
      host(player::freezeByte, 1);
      host(player::hearts, 1);
      break;
    case IdleType::Spectator:
      host(player::hearts, 1);
      host(player::spectatorWord, 4);
      host(player::weapon, 4);
      host(player::spectatorByte, 1);
      for (int entry = 0; entry < gamelink::kAmmoEntries; ++entry) {
        add(gamelink::ammoAddress(set, 1, entry), 4);
      }
      break;
  }
  // Start clears the idling host's shield and flight; the spectator sets them.
  if (idle != IdleType::None) {
    host(player::shield, 4);
    host(player::flyMode, 4);
  }
  return allowed;
}

}  // namespace e2e
