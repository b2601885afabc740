#pragma once
// The idle server: the routine of the guard window's Timer3. About ten times a
// second it holds the host's own player (slot 1) in the harmless state the
// chosen idle-server type describes: a bird parked outside the level, a
// snowman frozen where it stands, or a spectator that flies but cannot shoot
// or be hurt. It only writes memory and keeps nothing between ticks.

namespace quellmark {

struct Program;

void HoldIdleServer(Program& program);

}  // namespace quellmark
