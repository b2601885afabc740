#pragma once
// The stand-in's game state and what it does with it: seating players from
// the scenario, carrying out the kick and ban commands typed on the chat
// line and letting kicked players back in. Everything lives in the game
// memory, where the tool reads it; every write of this program's own goes
// past the write audit, so what the tool wrote stays apart from it.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "gamelink/address_set.h"
#include "sim/event_log.h"
#include "sim/game_memory.h"
#include "sim/scenario.h"
#include "sim/write_audit.h"

namespace sim {

using NameBytes = std::array<std::uint8_t, gamelink::kNameBytes>;

// Milliseconds since the stand-in started.
using Clock = std::function<std::int64_t()>;

// One message of the Enter key as the game's window received it: a press or
// a release, a system key (Alt held) or not, and the lParam that carries the
// keyboard's scan code in bits 16 to 23 and the key flags in bits 24 to 31.
struct EnterKey {
  bool up = false;
  bool system = false;
  std::uint32_t lParam = 0;
};

// A command the server carried out, for the window's list.
struct CarriedOut {
  std::int64_t ms;
  std::string text;
};

class Server {
 public:
  // The audit's copy is taken now, so everything written later counts.
  Server(GameMemory& memory, const gamelink::AddressSet& set, Clock clock = {});

  void onEvent(EventSink sink) { sink_ = std::move(sink); }
  void setUp(const Scenario& scenario);

  // What a real server does when Enter is pressed: take the chat line, carry
  // out the command on it and clear it.
  void submitChatLine();
  // Notes the scan code and flags of an Enter key message, as a game that
  // reads the keyboard by scan codes would see them.
  void noteEnterKey(const EnterKey& key);
  // Reports every byte that changed from outside since the last look.
  void audit();
  // Seats the kicked players whose time to rejoin has come.
  void letPlayersRejoin();

  // Writes of this program's own, past the audit.
  void writeField(int slot, const gamelink::Field& field, std::int64_t value);
  void writeAt(gamelink::Address address, int width, std::int64_t value);
  void record(std::string kind, std::vector<std::string> operands);

  std::int64_t now() const { return clock_ ? clock_() : 0; }
  const GameMemory& memory() const { return memory_; }
  const gamelink::AddressSet& addressSet() const { return set_; }
  const std::string& lastEvent() const { return lastEvent_; }
  // The last Enter key message, e.g. "up 1C C0"; empty before the first.
  const std::string& lastEnterKey() const { return lastEnterKey_; }
  const std::vector<NameBytes>& bannedNames() const { return banned_; }
  const std::deque<CarriedOut>& recentCommands() const { return recentCommands_; }
  std::uint64_t eventCount(const std::string& kind) const;
  std::uint64_t outsideChangedBytes() const { return audit_.changedBytes(); }

  bool inUse(int slot) const;
  NameBytes nameOf(int slot) const;
  std::int64_t field(int slot, const gamelink::Field& field) const;
  std::vector<std::uint8_t> chatLine() const;

  // How many carried-out commands the window lists.
  static constexpr std::size_t kRecentCommands = 10;

 private:
  struct Rejoin {
    int slot;
    NameBytes name;
    std::int64_t dueMs;
  };

  void seat(int slot, const NameBytes& name);
  void applyScenarioValues(int slot);
  void empty(int slot);
  void kickOrBan(int slot, bool ban);
  void rejoin(const Rejoin& rejoin);
  bool isBanned(const NameBytes& name) const;
  void noteCommand(const std::string& text);
  void writeOwnBytes(gamelink::Address address, std::span<const std::uint8_t> bytes);
  void reportChanges(const std::vector<ByteChange>& changes);

  GameMemory& memory_;
  const gamelink::AddressSet& set_;
  Clock clock_;
  EventSink sink_;
  WriteAudit audit_;
  Scenario scenario_;
  std::string lastEvent_;
  std::string lastEnterKey_;
  std::vector<NameBytes> banned_;
  std::vector<Rejoin> rejoins_;
  std::deque<CarriedOut> recentCommands_;
  std::map<std::string, std::uint64_t> eventCounts_;
};

}  // namespace sim
