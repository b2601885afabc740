// The program's wiring: each window's events bound to the guard routines they
// run. The windows below know nothing of the routines; the routines read the
// windows' controls.

#include "app/program.h"

#include "guard/cheat_scan.h"
#include "guard/guard_session.h"
#include "guard/idle_server.h"
#include "guard/instagib.h"
#include "guard/punishment.h"
#include "guard/restart_counter.h"

namespace quellmark {

namespace {

void bindSettingsWindow(Program& program) {
  Form1& settings = program.form1;
  settings.Command2.onClick = [&program] { StartGuarding(program); };
  settings.Timer1.onTimer = [&settings] { ForgivenessTick(settings); };
}

void bindGuardWindow(Program& program) {
  Form3& guard = program.form3;
  guard.Timer1.onTimer = [&program] { CheatScan(program); };
  guard.Timer2.onTimer = [&program] { Punishment(program); };
  guard.Timer6.onTimer = [&program] { PunishmentAfterHeldKeys(program); };
  guard.Timer7.onTimer = [&program] { PunishmentAfterEnter(program); };
  guard.Timer3.onTimer = [&program] { HoldIdleServer(program); };
  // Timer4 and Timer5 each run the scan once, soon after the window opens.
  guard.Timer4.onTimer = [&program, &guard] {
    guard.Timer4.setEnabled(false);
    CheatScan(program);
  };
  guard.Timer5.onTimer = [&program, &guard] {
    guard.Timer5.setEnabled(false);
    CheatScan(program);
  };
  guard.InstaGib.onTimer = [&program] { ImposeInstaGib(program); };
}

}  // namespace

Program::Program(tk::Backend& toolkitBackend, platform::System& systemServices)
    : toolkit(toolkitBackend),
      system(systemServices),
      form1(*this),
      form2(*this),
      form3(*this),
      form4(*this),
      form5(*this) {
  bindSettingsWindow(*this);
  bindGuardWindow(*this);
  // However the program ends, the guard window's icon must not stay behind
  // in the tray, nor a command that waits for held keys in the game's chat
  // line, and its registration for the session's notifications is given up
  // as every one must be.
  toolkit.onProgramEnd = [this] {
    if (form3.handOffPending()) form3.HaltGuard();
    if (form3.iconInTray()) form3.RemoveFromTray();
    form3.stopHearingSession();
  };
}

}  // namespace quellmark
