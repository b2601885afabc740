#include "guard/idle_server.h"

#include <cmath>
#include <optional>
#include <span>

#include "gamelink/address_set.h"
#include "gamelink/conversions.h"
#include "gamelink/game_link.h"
#include "guard/failure_frame.h"
#include "ui/program.h"

namespace quellmark {

namespace {

namespace player = gamelink::player;
using gamelink::Address;
using gamelink::AddressSet;

// Where a row writes: a field of the host's record, all nine of the host's
// ammunition entries, or a byte of the game's own.
struct Target {
  enum class Kind { hostField, hostAmmo, gameByte } kind;
  gamelink::Field field{};
  Address AddressSet::*gameAddress = nullptr;
};

constexpr Target host(const gamelink::Field& field) {
  return {Target::Kind::hostField, field};
}
constexpr Target kHostAmmo{Target::Kind::hostAmmo, player::ammo};
constexpr Target game(Address AddressSet::*address) {
  return {Target::Kind::gameByte, {}, address};
}

// A conditional row first reads the target, with the row's width, and writes
// only when the game does not already hold what the row wants.
enum class Condition {
  always,
  unlessOne,
  unlessMinusOne,
  unlessSpectatorShield,  // 5, 6 or 7
};

// What the error line shows of a row: adres follows its address, final the
// value it writes.
enum Shows : unsigned { kNothing = 0, kAdres = 1, kFinal = 2 };

struct Row {
  Target target;
  int width;
  std::optional<std::int32_t> value;  // none: a spectator shield drawn at random
  Condition condition;
  unsigned shows;
};

constexpr std::optional<std::int32_t> kDrawnShield = std::nullopt;
// One tile left of and above the level's origin: "pos -1, -1".
constexpr std::int32_t kTileMinusOne = -gamelink::kUnitsPerTile;
constexpr std::int32_t kBird = 8;

using enum Condition;

constexpr Row kQuellmark[] = {
    {host(player::hearts), 1, 3, always, kAdres},
    {host(player::character), 1, kBird, always, kAdres},
    {host(player::posX), 4, kTileMinusOne, always, kAdres},
    {host(player::posY), 4, kTileMinusOne, always, kAdres},
    {game(&AddressSet::idleGlobalFlag), 1, 1, unlessOne, kNothing},
};

constexpr Row kSnowman[] = {
    {host(player::freezeByte), 1, 200, always, kNothing},
    {host(player::hearts), 1, 5, always, kNothing},
};

// The spectator leaves the idle flag a bird may have set as it finds it.
constexpr Row kSpectator[] = {
    {host(player::flyMode), 4, -1, unlessMinusOne, kFinal},
    {host(player::hearts), 1, 5, always, kNothing},
    {host(player::spectatorWord), 4, 670, always, kFinal},
    {host(player::shield), 4, kDrawnShield, unlessSpectatorShield, kFinal},
    {host(player::weapon), 4, 0, always, kFinal},
    {host(player::spectatorByte), 1, 200, always, kFinal},
    {kHostAmmo, 4, 0, always, kAdres | kFinal},
};

// The idle-server types by the member of Option2 that selects them, each
// with the step text its part of the tick runs under.
struct IdleType {
  int option;
  const char* step;
  std::span<const Row> rows;
};

constexpr IdleType kTypes[] = {
    {3, "quellmark", kQuellmark},
    {2, "ice statue", kSnowman},
    {1, "spectator", kSpectator},
};

// The values of one tick, as the error report names them.
struct IdleState {
  gamelink::GameLink link;
  std::int32_t adres = 0;
  std::int32_t final = 0;
};

int entriesOf(const Target& target) {
  return target.kind == Target::Kind::hostAmmo ? gamelink::kAmmoEntries : 1;
}

Address addressOf(const AddressSet& set, const Target& target, int entry) {
  switch (target.kind) {
    case Target::Kind::hostField:
      return gamelink::slotAddress(set, 1, target.field);
    case Target::Kind::hostAmmo:
      return gamelink::ammoAddress(set, 1, entry);
    case Target::Kind::gameByte:
      break;
  }
  return set.*target.gameAddress;
}

bool alreadyHolds(Condition condition, std::int32_t value) {
  switch (condition) {
    case always:
      return false;
    case unlessOne:
      return value == 1;
    case unlessMinusOne:
      return value == -1;
    case unlessSpectatorShield:
      return IsSpectatorShield(value);
  }
  return false;
}

// 5, 6 or 7: the nearest whole number to 2r + 5, halves going to the even
// one, so 6 comes up twice as often as either of the others.
std::int32_t drawSpectatorShield(platform::System& system) {
  system.seedRandomFromClock();
  const double r = system.nextRandom();
  return static_cast<std::int32_t>(std::nearbyint(2.0 * r + 5.0));
}

void holdRow(platform::System& system, const AddressSet& set, const Row& row, IdleState& state) {
  const platform::Handle phandle = state.link.phandle;
  for (int entry = 0; entry < entriesOf(row.target); ++entry) {
    const Address address = addressOf(set, row.target, entry);
    if (row.condition != always) {
      state.final = 0;
      gamelink::ReadGameMemory(system, phandle, address, row.width, state.final);
      if (alreadyHolds(row.condition, state.final)) continue;
    }
    const std::int32_t value = row.value ? *row.value : drawSpectatorShield(system);
    if ((row.shows & kAdres) != 0) state.adres = static_cast<std::int32_t>(address);
    if ((row.shows & kFinal) != 0) state.final = value;
    gamelink::WriteGameMemory(system, phandle, address, value, row.width);
  }
}

void idleBody(Program& program, RoutineRun& run, IdleState& state) {
  Form3& guard = program.form3;
  Form1& settings = program.form1;
  run.setStep("window stuff");
  state.link = gamelink::AttachGame(program.system);
  if (state.link.hwnd == 0 || state.link.phandle == 0) {
    guard.HaltGuard();
    guard.unload();
    return;
  }
  run.openHandle = state.link.phandle;

  run.setStep("dims and addresses");
  const AddressSet& set = gamelink::addressSet(settings.gameVersion());
  state.final = 0;

  run.setStep("loop server things");
  for (const IdleType& type : kTypes) {
    if (!settings.Option2(type.option).selected()) continue;
    run.setStep(type.step);
    for (const Row& row : type.rows) holdRow(program.system, set, row, state);
  }

  gamelink::DetachGame(program.system, state.link.phandle);
  run.openHandle = 0;
}

}  // namespace

void HoldIdleServer(Program& program) {
  RoutineRun run("sub =Timer3_timer - ");
  IdleState state;
  run.values = [&] {
    return std::vector<ReportValue>{
        {", hwnd =", reportNumber(state.link.hwnd)},
        {", pid =", reportNumber(state.link.pid)},
        {", phandle =", reportNumber(state.link.phandle)},
        {", adres =", reportNumber(state.adres)},
        {", final =", reportNumber(state.final)},
    };
  };
  runInFailureFrame(program, run, [&] { idleBody(program, run, state); });
}

}  // namespace quellmark
