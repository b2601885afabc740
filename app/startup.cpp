// Module1: the startup procedure.

#include "app/program.h"
#include "ui/window_titles.h"

namespace quellmark {

namespace {

// The program's own windows, as a copy that is already running shows them.
struct OwnWindow {
  const char* className;
  const char* caption;
};
constexpr OwnWindow kRunningCopyLookups[] = {
    {kFormClass, kSettingsTitle},
    {kOldFormClass, kSettingsTitle},
    {kFormClass, kGuardTitle},
    {kOldFormClass, kGuardTitle},
};

bool anotherCopyRuns(platform::System& system) {
  for (const OwnWindow& lookup : kRunningCopyLookups) {
    // Any handle but 0 is a window, whatever its top bit says.
    if (system.findWindow(lookup.className, lookup.caption) != 0) return true;
  }
  return false;
}

}  // namespace

bool Main(Program& program) {
  if (anotherCopyRuns(program.system)) {
    program.tell("Only one window can be running at the same time.", "Error!");
    return false;
  }
  program.form1.show();
  return true;
}

}  // namespace quellmark
