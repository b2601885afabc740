#pragma once
// The punishment: the routine of the guard window's Timer2. It makes the game
// server carry out its own chat command against the cheater the scan handed
// over: "kick" or "ban" and the slot number are written into the game's chat
// input line, then one Enter key submits it. It then starts the scan again.
// While Alt, Ctrl, Shift or a Windows key is held, Enter would not send the
// line; Timer6 then waits for them to be let go, for three seconds at most.

#include <cstdint>

namespace quellmark {

struct Program;

// How long the punishment waits for held keys before it gives the kick up.
inline constexpr std::int64_t kHeldKeysWaitMs = 3000;
// How long the host's half-typed line waits, after Enter, for the game to
// take the command. A game takes a pressed key within a few frames; the rest
// is room for a loaded machine. A game that leaves its line as it was holds
// the scan this long after each such kick, so it is kept short.
inline constexpr std::int64_t kCommandTakenWaitMs = 1000;

void Punishment(Program& program);
void PunishmentAfterHeldKeys(Program& program);
// Timer7: once the game has taken the command, the host's own half-typed
// line goes back into the chat line.
void PunishmentAfterEnter(Program& program);

}  // namespace quellmark
