#pragma once
// The idle server: the routine of the guard window's Timer3. About ten times a
// second it holds the host's own player (slot 1) in the harmless state the
// chosen idle-server type describes: a bird parked outside the level, a
// snowman frozen where it stands, or a spectator that flies but cannot shoot
// or be hurt. It only writes memory and keeps nothing between ticks.

#include <cstdint>

namespace quellmark {

struct Program;

// The shields the Spectator type gives the host, 5, 6 or 7: none the game
// itself hands out.
constexpr bool IsSpectatorShield(std::int32_t shield) {
  return shield >= 5 && shield <= 7;
}

void HoldIdleServer(Program& program);

}  // namespace quellmark
