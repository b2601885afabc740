#pragma once
// The game's main window: the tool finds the game by its class name, and
// its Enter key submits the chat line. Its timers drive the write audit and
// the scenario's timed changes.

#include <string>

#include "sim/server.h"
#include "sim/timed_changes.h"

namespace sim {

inline constexpr const char* kWindowClass = "DDWndClass";

// Shows the window and runs the message loop until it closes; returns the
// process exit code, or -1 when the window could not be made.
int runMainWindow(Server& server, TimedChanges& changes, const std::string& title, bool noFocus);

}  // namespace sim
