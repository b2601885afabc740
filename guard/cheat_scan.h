#pragma once
// The cheat scan: the routine of the guard window's Timer1, also run once by
// Timer4 and Timer5. One run attaches to the game, makes sure it still runs a
// multiplayer server and ends the session when it does not.

namespace quellmark {

struct Program;

void CheatScan(Program& program);

}  // namespace quellmark
