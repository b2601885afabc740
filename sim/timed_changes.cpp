#include "sim/timed_changes.h"

#include "sim/player_fields.h"

namespace sim {
namespace {

namespace player = gamelink::player;

// A player with fewer hearts is hurt and heals back to this many.
constexpr std::int64_t kHealthyHearts = 5;

struct HostValue {
  gamelink::Field field;
  std::int64_t value;
};

// The host's fields that the tool's idle server holds, as the game leaves
// them when it lets them drift; the character is the version's own and the
// ammunition follows below.
constexpr HostValue kDriftedHost[] = {
    {player::freezeByte, 0},
    {player::spectatorByte, 0},
    {player::spectatorWord, 0},
    {player::flyMode, 0},
    {player::shield, 0},
    {player::hearts, 4},
    {player::posX, kStartTile* kUnitsPerTile},
    {player::posY, kStartTile* kUnitsPerTile},
    {player::weapon, 0},
};
constexpr std::int64_t kDriftedAmmo = 3;
constexpr int kHost = 1;

// The value as the field's bytes hold it, whatever sign it was given with.
std::int64_t asStored(const gamelink::Field& field, std::int64_t value) {
  const std::uint64_t mask =
      field.width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * field.width)) - 1;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & mask);
}

std::int64_t storedField(const Server& server, int slot, const gamelink::Field& field) {
  return asStored(field, server.field(slot, field));
}

}  // namespace

TimedChanges::TimedChanges(const Scenario& scenario)
    : healMs_(scenario.healMs),
      driftMs_(scenario.driftMs),
      nextDrift_(scenario.driftMs.value_or(0)),
      needsTicks_(!scenario.cheats.empty() || scenario.healMs || scenario.driftMs ||
                  scenario.rejoinMs) {
  for (const CheatAgain& cheat : scenario.cheats) cheats_.push_back({cheat, std::nullopt});
}

void TimedChanges::tick(Server& server) {
  // Each write looks at the bytes it covers first (Server::writeField), so
  // no whole look at the memory is needed here, at this fine beat.
  const std::int64_t now = server.now();
  healHurtPlayers(server, now);
  for (CheatWatch& watch : cheats_) cheatAgain(server, watch, now);
  drift(server, now);
}

void TimedChanges::healHurtPlayers(Server& server, std::int64_t now) {
  if (!healMs_) return;
  for (int slot = 1; slot <= gamelink::kSlotCount; ++slot) {
    std::optional<std::int64_t>& since = hurtSince_[static_cast<std::size_t>(slot)];
    if (!server.inUse(slot) || server.field(slot, player::hearts) >= kHealthyHearts) {
      since.reset();
      continue;
    }
    if (!since) since = now;
    if (now - *since < *healMs_) continue;
    server.writeField(slot, player::hearts, kHealthyHearts);
    server.record("heal", {std::to_string(slot), std::to_string(kHealthyHearts)});
    since.reset();
  }
}

void TimedChanges::cheatAgain(Server& server, CheatWatch& watch, std::int64_t now) {
  const CheatAgain& cheat = watch.cheat;
  const bool stillCheating =
      storedField(server, cheat.slot, cheat.field) == asStored(cheat.field, cheat.value);
  if (!server.inUse(cheat.slot) || stillCheating) {
    watch.resetSince.reset();
    return;
  }
  if (!watch.resetSince) watch.resetSince = now;
  if (now - *watch.resetSince < cheat.delayMs) return;
  server.writeField(cheat.slot, cheat.field, cheat.value);
  server.record("cheat", {std::to_string(cheat.slot), cheat.fieldName,
                          std::to_string(server.field(cheat.slot, cheat.field))});
  watch.resetSince.reset();
}

void TimedChanges::drift(Server& server, std::int64_t now) {
  if (!driftMs_ || now < nextDrift_) return;
  const gamelink::AddressSet& set = server.addressSet();
  for (const HostValue& host : kDriftedHost) server.writeField(kHost, host.field, host.value);
  server.writeField(kHost, player::character, set.resetCharacter);
  for (int entry = 0; entry < gamelink::kAmmoEntries; ++entry) {
    server.writeAt(gamelink::ammoAddress(set, kHost, entry), player::ammo.width, kDriftedAmmo);
  }
  server.writeAt(set.idleGlobalFlag, 1, 0);
  server.record("drift", {});
  // Keeps the beat from the start; after a long stall it starts afresh.
  nextDrift_ += *driftMs_;
  if (nextDrift_ <= now) nextDrift_ = now + *driftMs_;
}

}  // namespace sim
