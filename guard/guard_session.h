#pragma once
// Starting a guard session: the "Start" button of the settings window.

namespace quellmark {

struct Program;

// Checks that the game runs a multiplayer server, prepares the idle server,
// and opens the guard window with its timers. In Safe Mode it returns only
// when the guard window closes.
void StartGuarding(Program& program);

}  // namespace quellmark
