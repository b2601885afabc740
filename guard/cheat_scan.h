#pragma once
// The cheat scan: the routine of the guard window's Timer1, also run once by
// Timer4 and Timer5. One run attaches to the game, makes sure it still runs a
// multiplayer server, and walks the 32 player slots against the cheat rules.
// The first player found breaking a rule is listed and reset, and handed to
// the punishment; a cheating host stops the session instead.

namespace quellmark {

struct Program;

void CheatScan(Program& program);

}  // namespace quellmark
