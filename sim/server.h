#pragma once
// The stand-in's game state and what it does with it: seating players from
// the scenario and carrying out the kick and ban commands typed on the chat
// line. Everything lives in the game memory, where the tool reads it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamelink/address_set.h"
#include "sim/game_memory.h"
#include "sim/scenario.h"

namespace sim {

using NameBytes = std::array<std::uint8_t, gamelink::kNameBytes>;

class Server {
 public:
  Server(GameMemory& memory, const gamelink::AddressSet& set);

  void setUp(const Scenario& scenario);

  // What a real server does when Enter is pressed: take the chat line, carry
  // out the command on it and clear it.
  void submitChatLine();

  const GameMemory& memory() const { return memory_; }
  const gamelink::AddressSet& addressSet() const { return set_; }
  const std::string& lastEvent() const { return lastEvent_; }
  const std::vector<NameBytes>& bannedNames() const { return banned_; }

  bool inUse(int slot) const;
  NameBytes nameOf(int slot) const;
  std::int64_t field(int slot, const gamelink::Field& field) const;
  std::vector<std::uint8_t> chatLine() const;

 private:
  void seat(const Seat& seat);
  void setField(int slot, const gamelink::Field& field, std::int64_t value);
  void empty(int slot);
  void kickOrBan(int slot, bool ban);

  GameMemory& memory_;
  const gamelink::AddressSet& set_;
  std::string lastEvent_;
  std::vector<NameBytes> banned_;
};

}  // namespace sim
