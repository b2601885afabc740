#include "sim/status_text.h"

#include <cstdio>

#include "sim/byte_text.h"

namespace sim {
namespace {

namespace player = gamelink::player;

constexpr double kUnitsPerTile = 0x200000;

std::string format(const char* pattern, auto... values) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

long long number(std::int64_t value) { return static_cast<long long>(value); }

std::string globalsLine(const Server& server) {
  const GameMemory& memory = server.memory();
  const gamelink::AddressSet& set = server.addressSet();
  return format("ServerRunning %lld   GameMode %lld   Level %lld x %lld tiles",
                number(memory.read(set.serverRunning, 1, false)),
                number(memory.read(set.gameMode, 4, true)),
                number(memory.read(set.levelWidth, 4, true)),
                number(memory.read(set.levelHeight, 4, true)));
}

std::string slotLine(const Server& server, int slot) {
  const auto f = [&](const gamelink::Field& field) { return number(server.field(slot, field)); };
  return format("%4d %-20s %4lld %4lld %4lld %4lld %4lld %5lld %5lld %6.2f %6.2f", slot,
                shownText(server.nameOf(slot)).c_str(), f(player::hearts), f(player::shield),
                f(player::weapon), f(player::flyMode), f(player::character), f(player::coins),
                f(player::food), static_cast<double>(f(player::posX)) / kUnitsPerTile,
                static_cast<double>(f(player::posY)) / kUnitsPerTile);
}

std::string bannedLine(const Server& server) {
  std::string line = "Banned:";
  for (const NameBytes& name : server.bannedNames()) {
    line += ' ';
    line += shownText(name);
  }
  return line;
}

}  // namespace

std::vector<std::string> statusLines(const Server& server, std::uint8_t signature) {
  std::vector<std::string> lines;
  lines.push_back(std::string("Game version ") + server.addressSet().versionName);
  lines.push_back(format("Signature byte at 0x%X: 0x%02X", gamelink::kVersionSignature,
                         static_cast<unsigned>(signature)));
  lines.push_back(globalsLine(server));
  lines.push_back("");
  lines.push_back("Slot Name                 Hrts Shld Weap  Fly Char Coins  Food   posX   posY");
  for (int slot = 1; slot <= gamelink::kSlotCount; ++slot) {
    if (server.inUse(slot)) lines.push_back(slotLine(server, slot));
  }
  lines.push_back("");
  lines.push_back("Chat line: " + shownText(server.chatLine()));
  lines.push_back("Last event: " + server.lastEvent());
  lines.push_back(bannedLine(server));
  return lines;
}

}  // namespace sim
