#include "sim/status_text.h"

#include <cstdio>

#include "sim/byte_text.h"
#include "sim/player_fields.h"

namespace sim {
namespace {

namespace player = gamelink::player;

constexpr int kHost = 1;

std::string format(const char* pattern, auto... values) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

long long number(std::int64_t value) {
  return static_cast<long long>(value);
}

std::string versionLine(const Server& server, std::uint8_t signature) {
  return format("Game version %s   Signature byte at 0x%X: 0x%02X", server.addressSet().versionName,
                gamelink::kVersionSignature, static_cast<unsigned>(signature));
}

std::string globalsLine(const Server& server) {
  const GameMemory& memory = server.memory();
  const gamelink::AddressSet& set = server.addressSet();
  return format(
      "ServerRunning %lld   GameMode %lld   Level %lld x %lld tiles",
      number(memory.read(set.serverRunning, 1, false)), number(memory.read(set.gameMode, 4, true)),
      number(memory.read(set.levelWidth, 4, true)), number(memory.read(set.levelHeight, 4, true)));
}

std::string hostIdleLine(const Server& server) {
  const auto f = [&](const gamelink::Field& field) { return number(server.field(kHost, field)); };
  return format(
      "Host: freezeByte %lld  spectatorByte %lld  spectatorWord %lld  idleGlobalFlag %lld",
      f(player::freezeByte), f(player::spectatorByte), f(player::spectatorWord),
      number(server.memory().read(server.addressSet().idleGlobalFlag, 1, false)));
}

std::string hostAmmoLine(const Server& server) {
  std::string line = "Host ammo:";
  for (int entry = 0; entry < gamelink::kAmmoEntries; ++entry) {
    const gamelink::Address at = gamelink::ammoAddress(server.addressSet(), kHost, entry);
    line += format(" %lld", number(server.memory().read(at, player::ammo.width, true)));
  }
  return line;
}

constexpr const char* kTableHeading =
    "Slot Name                 Hrts Shld Weap  Fly Char Coins  Food   posX   posY";

std::string slotLine(const Server& server, int slot) {
  const auto f = [&](const gamelink::Field& field) { return number(server.field(slot, field)); };
  const double tile = static_cast<double>(kUnitsPerTile);
  return format("%4d %-20s %4lld %4lld %4lld %4lld %4lld %5lld %5lld %6.2f %6.2f", slot,
                shownText(server.nameOf(slot)).c_str(), f(player::hearts), f(player::shield),
                f(player::weapon), f(player::flyMode), f(player::character), f(player::coins),
                f(player::food), static_cast<double>(f(player::posX)) / tile,
                static_cast<double>(f(player::posY)) / tile);
}

std::vector<int> seatedSlots(const Server& server) {
  std::vector<int> slots;
  for (int slot = 1; slot <= gamelink::kSlotCount; ++slot) {
    if (server.inUse(slot)) slots.push_back(slot);
  }
  return slots;
}

std::string bannedLine(const Server& server) {
  std::string line = "Banned:";
  for (const NameBytes& name : server.bannedNames()) {
    line += ' ';
    line += shownText(name);
  }
  return line;
}

unsigned long long count(std::uint64_t value) {
  return static_cast<unsigned long long>(value);
}

std::string countsLine(const Server& server) {
  return format("Rejoined %llu   Refused %llu   Cheated again %llu   Healed %llu   Drifted %llu",
                count(server.eventCount("rejoin")), count(server.eventCount("refused")),
                count(server.eventCount("cheat")), count(server.eventCount("heal")),
                count(server.eventCount("drift")));
}

std::vector<std::string> commandLines(const Server& server) {
  const std::uint64_t carriedOut = server.eventCount("kick") + server.eventCount("ban");
  std::vector<std::string> lines;
  lines.push_back(format("Commands carried out: %llu%s", count(carriedOut),
                         carriedOut > server.recentCommands().size() ? ", the last ones:" : ""));
  for (const CarriedOut& command : server.recentCommands()) {
    lines.push_back(
        format("  %9.3f s  %s", static_cast<double>(command.ms) / 1000.0, command.text.c_str()));
  }
  return lines;
}

// The table of seated players in the rows left over; the last row counts
// those that did not fit.
std::vector<std::string> tableLines(const Server& server, std::size_t rows) {
  const std::vector<int> slots = seatedSlots(server);
  std::vector<std::string> lines{kTableHeading};
  const std::size_t room = rows > 1 ? rows - 1 : 0;
  const std::size_t shown = slots.size() <= room ? slots.size() : (room > 0 ? room - 1 : 0);
  for (std::size_t i = 0; i < shown; ++i) lines.push_back(slotLine(server, slots[i]));
  if (shown < slots.size()) {
    lines.push_back(format("  ... %zu more seated, slots %d to %d", slots.size() - shown,
                           slots[shown], slots.back()));
  }
  return lines;
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

}  // namespace

std::vector<std::string> statusLines(const Server& server, std::uint8_t signature,
                                     std::size_t maxLines) {
  const std::vector<std::string> top{versionLine(server, signature), globalsLine(server),
                                     hostIdleLine(server), hostAmmoLine(server), ""};
  std::vector<std::string> bottom{
      "",
      "Chat line: " + shownText(server.chatLine()),
      "Last event: " + server.lastEvent(),
      format("Enter keys: %llu   last (message, scan code, flags): %s",
             count(server.eventCount("key")), server.lastEnterKey().c_str()),
      bannedLine(server),
      countsLine(server),
      format("Bytes changed from outside: %llu", count(server.outsideChangedBytes()))};
  append(bottom, commandLines(server));
  const std::size_t fixed = top.size() + bottom.size();
  std::vector<std::string> lines = top;
  append(lines, tableLines(server, maxLines > fixed ? maxLines - fixed : 0));
  append(lines, bottom);
  if (lines.size() > maxLines) lines.resize(maxLines);
  return lines;
}

}  // namespace sim
