#pragma once
// Starting a guard session: the "Start" button of the settings window; and
// the ends of a session that come by themselves, from the game.

namespace quellmark {

struct Program;

// Checks that the game runs a multiplayer server, prepares the idle server,
// and opens the guard window with its timers. In Safe Mode it returns only
// when the guard window closes.
void StartGuarding(Program& program);

// Why guarding ended by itself, as the settings window then tells the host.
inline constexpr const char* kEndedGameClosed = "Quellmark stopped guarding: the game was closed.";
// The game's window was missing at a kick; it may be gone for a moment only
// (a display mode change), so nothing more is said.
inline constexpr const char* kEndedGameWindowNotFound =
    "Quellmark stopped guarding: the game's window could not be found.";
inline constexpr const char* kEndedGameNotOpened =
    "Quellmark stopped guarding: the game could not be opened.";
inline constexpr const char* kEndedNotMultiplayer =
    "Quellmark stopped guarding: the game is no longer a multiplayer game.";
inline constexpr const char* kEndedServerStopped =
    "Quellmark stopped guarding: the server is no longer running.";

// The game closed, left multiplayer or stopped its server: the session ends
// with no message box (the host may be playing), and the settings window,
// shown again, tells him why once he turns to it.
void EndGuardingBecause(Program& program, const char* why);

}  // namespace quellmark
