/*
 * Plays a game server whose state lives in game memory. setUp comes first, because later steps
 * read the scenario copy it stores. submitChatLine takes a command from the chat buffer, kickOrBan
 * empties the slot and may queue a rejoin, and letPlayersRejoin later seats or refuses the players
 * who are due. The writes made here go through writeOwnBytes, which reports foreign changes before
 * the audit accepts the new bytes. Events pass through record, which counts them by kind and hands
 * them to the sink.
 */
#include "sim/server.h"

#include <cstdio>

#include "sim/byte_text.h"
#include "sim/chat_command.h"
#include "sim/player_fields.h"

namespace sim {
namespace {

namespace player = gamelink::player;

constexpr std::int64_t kStartHearts = 5;

NameBytes nameBytesOf(const std::vector<std::uint8_t>& bytes) {
  // Short names are padded with zeros to the full field, so writing one leaves nothing of a longer
  // name before it.
  NameBytes name{};
  for (std::size_t i = 0; i < bytes.size() && i < name.size(); ++i) name[i] = bytes[i];
  return name;
}

std::string addressText(gamelink::Address address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(address));
  return text;
}

std::string byteText(std::uint8_t byte) {
  return hexText(std::span(&byte, 1));
}

}  // namespace

// Memory and address set are kept as references, so both must outlive the server.
Server::Server(GameMemory& memory, const gamelink::AddressSet& set, Clock clock)
    : memory_(memory), set_(set), clock_(std::move(clock)), audit_(memory) {}

void Server::setUp(const Scenario& scenario) {
  scenario_ = scenario;
  writeAt(set_.serverRunning, 1, scenario.serverRunning);
  writeAt(set_.gameMode, 4, scenario.gameMode);
  writeAt(set_.levelWidth, 4, scenario.levelWidth);
  writeAt(set_.levelHeight, 4, scenario.levelHeight);
  writeAt(set_.idleGlobalFlag, 1, scenario.idleGlobalFlag);
  for (const Seat& s : scenario.seats) seat(s.slot, nameBytesOf(s.name));
  // Runs after all seating, which would otherwise overwrite these values, and covers slots where
  // nobody was seated.
  for (int slot = 1; slot <= gamelink::kSlotCount; ++slot) applyScenarioValues(slot);
}

// Fields not written here, such as coins and food, keep their earlier values unless the scenario
// sets them.
void Server::seat(int slot, const NameBytes& name) {
  writeOwnBytes(gamelink::slotAddress(set_, slot, player::name), name);
  writeField(slot, player::inUse, 1);
  writeField(slot, player::hearts, kStartHearts);
  writeField(slot, player::posX, kStartTile * kUnitsPerTile);
  writeField(slot, player::posY, kStartTile * kUnitsPerTile);
  // The same character the tool's reset gives a player of this version.
  writeField(slot, player::character, set_.resetCharacter);
  writeField(slot, player::shield, 0);
  writeField(slot, player::weapon, 0);
  writeField(slot, player::flyMode, 0);
}

// The --set values of the slot, then its --cheat-again values, so they win
// over seating and cheating wins over setting.
void Server::applyScenarioValues(int slot) {
  for (const FieldWrite& w : scenario_.writes) {
    if (w.slot == slot) writeField(slot, w.field, w.value);
  }
  for (const CheatAgain& c : scenario_.cheats) {
    if (c.slot == slot) writeField(slot, c.field, c.value);
  }
}

void Server::writeField(int slot, const gamelink::Field& field, std::int64_t value) {
  writeAt(gamelink::slotAddress(set_, slot, field), field.width, value);
}

void Server::writeAt(gamelink::Address address, int width, std::int64_t value) {
  // Bytes go out lowest first: 300 (0x012C) at width 2 becomes 2C 01, and -1 becomes FF in each
  // byte. The width must not exceed the 8 bytes of this buffer.
  std::array<std::uint8_t, 8> bytes{};
  auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < width; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
  writeOwnBytes(address, std::span(bytes).first(static_cast<std::size_t>(width)));
}

// A foreign change to these bytes is reported before the write covers it,
// and the copy takes the new bytes after it, so this write neither hides a
// change nor counts as one.
void Server::writeOwnBytes(gamelink::Address address, std::span<const std::uint8_t> bytes) {
  reportChanges(audit_.findChangesIn(address, bytes.size()));
  memory_.writeBytes(address, bytes);
  audit_.acceptOwn(address, bytes.size());
}

void Server::audit() {
  reportChanges(audit_.findChanges());
}

void Server::reportChanges(const std::vector<ByteChange>& changes) {
  for (const ByteChange& change : changes) {
    record("changed",
           {addressText(change.address), byteText(change.before), byteText(change.after)});
  }
}

void Server::record(std::string kind, std::vector<std::string> operands) {
  // Counted before kind is moved into the event, and counted even when no sink is set.
  ++eventCounts_[kind];
  if (sink_) sink_(Event{now(), std::move(kind), std::move(operands)});
}

std::uint64_t Server::eventCount(const std::string& kind) const {
  // Uses find because operator[] would add an entry for a kind never seen and cannot run in a
  // const method.
  const auto found = eventCounts_.find(kind);
  return found == eventCounts_.end() ? 0 : found->second;
}

bool Server::inUse(int slot) const {
  return field(slot, player::inUse) != 0;
}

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

// Only the in-use flag and the name are cleared; hearts, position and the rest stay until the slot
// is seated again.
void Server::empty(int slot) {
  writeField(slot, player::inUse, 0);
  writeOwnBytes(gamelink::slotAddress(set_, slot, player::name), NameBytes{});
}

void Server::noteCommand(const std::string& text) {
  recentCommands_.push_back({now(), text});
  if (recentCommands_.size() > kRecentCommands) recentCommands_.pop_front();
}

void Server::kickOrBan(int slot, bool ban) {
  const std::string number = std::to_string(slot);
  const char* verb = ban ? "ban" : "kick";
  if (!inUse(slot)) {
    lastEvent_ = std::string(verb) + " " + number + ": the slot is empty";
    return;
  }
  // Read before empty() wipes it, since the ban list, the event and the rejoin all need the name.
  const NameBytes name = nameOf(slot);
  if (ban) banned_.push_back(name);
  empty(slot);
  record(verb, {number, hexText(name)});
  lastEvent_ = (ban ? "banned " : "kicked ") + number + " (" + shownText(name) + ")";
  noteCommand(std::string(verb) + " " + number + " (" + shownText(name) + ")");
  // A banned player is queued too, and rejoin() then refuses him by name. With the clock at 5000
  // and a delay of 2000, the player is due at 7000.
  if (scenario_.rejoinMs) rejoins_.push_back({slot, name, now() + *scenario_.rejoinMs});
}

void Server::noteEnterKey(const EnterKey& key) {
  const char* kind = key.system ? (key.up ? "sysup" : "sysdown") : (key.up ? "up" : "down");
  // The casts keep only the low byte: an lParam of 0xC01C0001 gives scan code 1C and flags C0.
  const std::string scan = byteText(static_cast<std::uint8_t>(key.lParam >> 16));
  const std::string flags = byteText(static_cast<std::uint8_t>(key.lParam >> 24));
  lastEnterKey_ = std::string(kind) + " " + scan + " " + flags;
  record("key", {kind, scan, flags});
}

void Server::submitChatLine() {
  // What the tool wrote to the line shows up before what it made happen.
  audit();
  // A copy, so the events below can still quote the line whatever happens to the buffer.
  const std::vector<std::uint8_t> line = chatLine();
  record("enter", {hexText(line)});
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
      // text ends at the first zero byte, so the event leaves out whatever follows it in the
      // buffer.
      record("unknown", {hexText(std::span(line).first(text.size()))});
      lastEvent_ = "unknown command: " + shownText(line);
      break;
  }
  // Done for every kind of command, an empty line included. As an own write, the clearing does not
  // show up as a change from outside.
  writeOwnBytes(set_.chatBuffer, std::vector<std::uint8_t>(gamelink::kChatLineBytes));
}

// Names compare as the server shows them: up to the first zero byte.
bool Server::isBanned(const NameBytes& name) const {
  for (const NameBytes& banned : banned_) {
    if (untilZero(banned) == untilZero(name)) return true;
  }
  return false;
}

void Server::letPlayersRejoin() {
  const std::int64_t time = now();
  // Due entries leave the queue before any is handled, so each gets a single try: one that is
  // refused or finds its seat taken is not tried again.
  std::vector<Rejoin> due;
  std::erase_if(rejoins_, [&](const Rejoin& r) {
    if (r.dueMs > time) return false;
    due.push_back(r);
    return true;
  });
  for (const Rejoin& r : due) rejoin(r);
}

void Server::rejoin(const Rejoin& r) {
  const std::string number = std::to_string(r.slot);
  // The ban is checked before the seat, so a banned player is reported as refused even when
  // someone else holds the slot.
  if (isBanned(r.name)) {
    record("refused", {number, hexText(r.name)});
    lastEvent_ = "refused " + number + " (" + shownText(r.name) + "): banned";
    return;
  }
  // Someone else sat down meanwhile; the seat is taken.
  if (inUse(r.slot)) return;
  seat(r.slot, r.name);
  // Must follow seat(), which resets hearts, weapon and others; this way a player set up to cheat
  // comes back with the cheated values.
  applyScenarioValues(r.slot);
  record("rejoin", {number});
  lastEvent_ = "rejoined " + number + " (" + shownText(r.name) + ")";
}

}  // namespace sim
