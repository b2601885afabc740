#include "sim/server.h"

#include "sim/byte_text.h"
#include "sim/chat_command.h"

namespace sim {
namespace {

namespace player = gamelink::player;

// Positions count 0x200000 units per tile; new players start on tile 5, 5.
constexpr std::int64_t kUnitsPerTile = 0x200000;
constexpr std::int64_t kStartTile = 5;
constexpr std::int64_t kStartHearts = 5;

}  // namespace

Server::Server(GameMemory& memory, const gamelink::AddressSet& set)
    : memory_(memory), set_(set) {}

void Server::setUp(const Scenario& scenario) {
  memory_.write(set_.serverRunning, 1, scenario.serverRunning);
  memory_.write(set_.gameMode, 4, scenario.gameMode);
  memory_.write(set_.levelWidth, 4, scenario.levelWidth);
  memory_.write(set_.levelHeight, 4, scenario.levelHeight);
  for (const Seat& s : scenario.seats) seat(s);
  for (const FieldWrite& w : scenario.writes) setField(w.slot, w.field, w.value);
}

void Server::seat(const Seat& seat) {
  NameBytes name{};
  for (std::size_t i = 0; i < seat.name.size() && i < name.size(); ++i) name[i] = seat.name[i];
  memory_.writeBytes(gamelink::slotAddress(set_, seat.slot, player::name), name);
  setField(seat.slot, player::inUse, 1);
  setField(seat.slot, player::hearts, kStartHearts);
  setField(seat.slot, player::posX, kStartTile * kUnitsPerTile);
  setField(seat.slot, player::posY, kStartTile * kUnitsPerTile);
  // The same character the tool's reset gives a player of this version.
  setField(seat.slot, player::character, set_.resetCharacter);
  setField(seat.slot, player::shield, 0);
  setField(seat.slot, player::weapon, 0);
  setField(seat.slot, player::flyMode, 0);
}

void Server::setField(int slot, const gamelink::Field& field, std::int64_t value) {
  memory_.write(gamelink::slotAddress(set_, slot, field), field.width, value);
}

bool Server::inUse(int slot) const { return field(slot, player::inUse) != 0; }

NameBytes Server::nameOf(int slot) const {
  NameBytes name{};
  memory_.readBytes(gamelink::slotAddress(set_, slot, player::name), name);
  return name;
}

std::int64_t Server::field(int slot, const gamelink::Field& f) const {
  return memory_.read(gamelink::slotAddress(set_, slot, f), f.width, f.isSigned);
}

std::vector<std::uint8_t> Server::chatLine() const {
  std::vector<std::uint8_t> line(gamelink::kChatLineBytes);
  memory_.readBytes(set_.chatBuffer, line);
  return line;
}

void Server::empty(int slot) {
  setField(slot, player::inUse, 0);
  memory_.fill(gamelink::slotAddress(set_, slot, player::name), gamelink::kNameBytes, 0);
}

void Server::kickOrBan(int slot, bool ban) {
  const std::string number = std::to_string(slot);
  if (!inUse(slot)) {
    lastEvent_ = (ban ? "ban " : "kick ") + number + ": the slot is empty";
    return;
  }
  const NameBytes name = nameOf(slot);
  if (ban) banned_.push_back(name);
  empty(slot);
  lastEvent_ = (ban ? "banned " : "kicked ") + number + " (" + shownText(name) + ")";
}

void Server::submitChatLine() {
  const std::vector<std::uint8_t> line = chatLine();
  const std::string text = untilZero(line);
  const ChatCommand command = parseChatCommand(text);
  switch (command.kind) {
    case ChatCommand::Kind::kNone:
      break;
    case ChatCommand::Kind::kKick:
      kickOrBan(command.slot, false);
      break;
    case ChatCommand::Kind::kBan:
      kickOrBan(command.slot, true);
      break;
    case ChatCommand::Kind::kUnknown:
      lastEvent_ = "unknown command: " + shownText(line);
      break;
  }
  memory_.fill(set_.chatBuffer, gamelink::kChatLineBytes, 0);
}

}  // namespace sim
