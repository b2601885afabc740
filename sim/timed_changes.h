#pragma once
// What the scenario has the game do by itself as time goes by: players who
// cheat again after being reset, players who heal after being hit, and the
// host's idle fields drifting. Each is measured from when the stand-in first
// saw its cause.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/scenario.h"
#include "sim/server.h"

namespace sim {

class TimedChanges {
 public:
  explicit TimedChanges(const Scenario& scenario);

  // Whether anything here (or a rejoin) needs the fine timer at all.
  bool needsTicks() const { return needsTicks_; }
  void tick(Server& server);

 private:
  struct CheatWatch {
    CheatAgain cheat;
    std::optional<std::int64_t> resetSince;
  };
  void healHurtPlayers(Server& server, std::int64_t now);
  void cheatAgain(Server& server, CheatWatch& watch, std::int64_t now);
  void drift(Server& server, std::int64_t now);

  std::vector<CheatWatch> cheats_;
  std::optional<std::int64_t> healMs_;
  std::array<std::optional<std::int64_t>, gamelink::kSlotCount + 1> hurtSince_{};
  std::optional<std::int64_t> driftMs_;
  std::int64_t nextDrift_ = 0;
  bool needsTicks_;
};

}  // namespace sim
