#pragma once
// The whole program: its windows, wired to the guard routines they run, and
// its startup.

#include "ui/program.h"

namespace quellmark {

// The startup procedure: refuses to run beside a running copy, otherwise
// shows the settings window. Returns false when the program must end.
bool Main(Program& program);

}  // namespace quellmark
