#include "guard/instagib.h"

#include "gamelink/address_set.h"
#include "gamelink/game_link.h"
#include "guard/failure_frame.h"
#include "ui/program.h"

namespace quellmark {

namespace {

constexpr std::int32_t kOneHeart = 1;

// The values of one tick, as the error report names them.
struct InstaGibState {
  gamelink::GameLink link;
  std::int32_t adres = 0;
  std::int32_t final = 0;
  std::int32_t y = 0;
};

void instaGibBody(Program& program, RoutineRun& run, InstaGibState& state) {
  Form3& guard = program.form3;
  Form1& settings = program.form1;
  platform::System& system = program.system;
  run.setStep("addresses and dims");
  const gamelink::AddressSet& set = gamelink::addressSet(settings.gameVersion());

  run.setStep("window stuff");
  state.link = gamelink::AttachGame(system);
  if (state.link.hwnd == 0 || state.link.phandle == 0) {
    guard.HaltGuard();
    guard.unload();
    return;
  }
  run.openHandle = state.link.phandle;

  run.setStep("for loop");
  for (state.y = 1; state.y <= gamelink::kSlotCount; ++state.y) {
    const gamelink::Address hearts = gamelink::slotAddress(set, state.y, gamelink::player::hearts);
    state.adres = static_cast<std::int32_t>(hearts);
    const bool idleServer = settings.Check1.ticked();
    // A read that fails leaves the previous slot's value in final.
    gamelink::ReadGameMemory(system, state.link.phandle, hearts, 4, state.final);
    if (state.final <= kOneHeart) continue;
    // The idle server gives the host its own hearts.
    if (idleServer && state.y == 1) continue;
    gamelink::WriteGameMemory(system, state.link.phandle, hearts, kOneHeart, 4);
  }

  gamelink::DetachGame(system, state.link.phandle);
  run.openHandle = 0;
}

}  // namespace

void ImposeInstaGib(Program& program) {
  RoutineRun run("sub =InstaGib_Timer - ");
  InstaGibState state;
  run.values = [&] {
    return std::vector<ReportValue>{
        {", ver =", reportNumber(program.form1.Combo1.listIndex())},
        {", hwnd =", reportNumber(state.link.hwnd)},
        {", pid =", reportNumber(state.link.pid)},
        {", phandle =", reportNumber(state.link.phandle)},
        {", adres =", reportNumber(state.adres)},
        {", final =", reportNumber(state.final)},
        {", y =", reportNumber(state.y)},
    };
  };
  runInFailureFrame(program, run, [&] { instaGibBody(program, run, state); });
}

}  // namespace quellmark
