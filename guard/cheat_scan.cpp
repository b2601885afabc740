#include "guard/cheat_scan.h"

#include "app/program.h"
#include "gamelink/address_set.h"
#include "gamelink/game_link.h"
#include "guard/failure_frame.h"

namespace quellmark {

namespace {

// The values of one run, as the error report names them.
struct ScanState {
  gamelink::GameLink link;
  std::int32_t adres = 0;
  std::int32_t final = 0;
  std::int32_t i = 0;
  bool cheat = false;
  std::string chnamer;
  std::uint8_t chtype = 0;
};

void endSession(Form3& guard) {
  guard.HaltGuard();
  guard.unload();
}

void scanBody(Program& program, RoutineRun& run, ScanState& state) {
  Form3& guard = program.form3;
  platform::System& system = program.system;
  guard.Timer1.setEnabled(true);
  run.setStep("Upper part");
  guard.Label2.setCaption(kOnGuard);

  state.link = gamelink::AttachGame(system);
  if (state.link.hwnd == 0 || state.link.phandle == 0) {
    endSession(guard);
    return;
  }
  run.openHandle = state.link.phandle;
  guard.PHandTXT.setNumber(state.link.phandle);

  run.setStep("dims");
  state.cheat = false;
  state.i = 1;
  state.final = 0;
  state.chtype = 0;

  run.setStep("address set");
  const gamelink::AddressSet& set = gamelink::addressSet(program.form1.gameVersion());

  const auto detachAndEnd = [&] {
    gamelink::DetachGame(system, state.link.phandle);
    run.openHandle = 0;
    endSession(guard);
  };
  run.setStep("is game multiplayer");
  gamelink::ReadGameMemory(system, state.link.phandle, set.gameMode, 4, state.final);
  if (!gamelink::isMultiplayerMode(state.final)) return detachAndEnd();
  run.setStep("if game running");
  gamelink::ReadGameMemory(system, state.link.phandle, set.serverRunning, 1, state.final);
  if (state.final == 0) return detachAndEnd();

  run.setStep("important code");
  // The walk over the player slots joins here.

  run.setStep("If cheater detected");
  if (!state.cheat) {
    gamelink::DetachGame(system, state.link.phandle);
    run.openHandle = 0;
  }
}

}  // namespace

void CheatScan(Program& program) {
  RoutineRun run("sub =Timer1_timer - ");
  ScanState state;
  run.values = [&] {
    return std::vector<ReportValue>{
        {", ver =", reportNumber(program.form1.Combo1.listIndex())},
        {", hwnd =", reportNumber(state.link.hwnd)},
        {", pid =", reportNumber(state.link.pid)},
        {", phandle =", reportNumber(state.link.phandle)},
        {", adres =", reportNumber(state.adres)},
        {", final =", reportNumber(state.final)},
        {", i =", reportNumber(state.i)},
        {", cheat =", reportTruth(state.cheat)},
        {", chnamer =", state.chnamer},
        {", chtype =", reportNumber(state.chtype)},
    };
  };
  run.beforeReport = [&] {
    if (state.chnamer.empty()) state.chnamer = "none";
  };
  runInFailureFrame(program, run, [&] { scanBody(program, run, state); });
}

}  // namespace quellmark
