#pragma once
// The punishment: the routine of the guard window's Timer2. It makes the game
// server carry out its own chat command against the cheater the scan handed
// over: "kick" or "ban" and the slot number are written into the game's chat
// input line, then one Enter key submits it. It then starts the scan again.

namespace quellmark {

struct Program;

void Punishment(Program& program);

}  // namespace quellmark
