#include "sim/scenario.h"

#include <array>
#include <limits>
#include <string_view>

#include "sim/byte_text.h"
#include "sim/number_text.h"
#include "sim/player_fields.h"

namespace sim {

const char* const kUsage =
    "--version 1.23|1.24\n"
    "--signature N\n"
    "--server N\n"
    "--mode N\n"
    "--level WIDTH HEIGHT\n"
    "--player SLOT NAME\n"
    "--players N\n"
    "--name-bytes SLOT HEX\n"
    "--set SLOT FIELD VALUE\n"
    "--cheat-again SLOT FIELD VALUE MS\n"
    "--rejoin MS\n"
    "--heal MS\n"
    "--drift MS\n"
    "--idle-flag N\n"
    "--log FILE\n"
    "--title TEXT\n"
    "--no-focus\n"
    "--check-placement";

namespace {

using Operands = std::span<const std::string>;
using Handler = std::string (*)(Scenario&, Operands);

// A number within [low, high], or an error naming what was wrong.
std::string readNumber(const std::string& text, std::int64_t low, std::int64_t high,
                       const char* what, std::int64_t& out) {
  const auto value = parseNumber(text);
  if (!value || *value < low || *value > high) {
    return std::string(what) + " must be a number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not \"" + text + "\"";
  }
  out = *value;
  return {};
}

template <typename T>
std::string readInto(const std::string& text, std::int64_t low, std::int64_t high, const char* what,
                     T& out) {
  std::int64_t value = 0;
  std::string error = readNumber(text, low, high, what, value);
  if (error.empty()) out = static_cast<T>(value);
  return error;
}

std::string readSlot(const std::string& text, int& slot) {
  return readInto(text, 1, gamelink::kSlotCount, "SLOT", slot);
}

constexpr std::int64_t kInt32Low = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32High = std::numeric_limits<std::int32_t>::max();

std::string onVersion(Scenario& s, Operands op) {
  if (op[0] == "1.23") {
    s.gameVersion = 0;
  } else if (op[0] == "1.24") {
    s.gameVersion = 1;
  } else {
    return "--version must be 1.23 or 1.24, not \"" + op[0] + "\"";
  }
  return {};
}

std::string onSignature(Scenario& s, Operands op) {
  std::uint8_t value = 0;
  std::string error = readInto(op[0], 0, 255, "--signature", value);
  if (error.empty()) s.signature = value;
  return error;
}

std::string onServer(Scenario& s, Operands op) {
  return readInto(op[0], 0, 255, "--server", s.serverRunning);
}

std::string onMode(Scenario& s, Operands op) {
  return readInto(op[0], kInt32Low, kInt32High, "--mode", s.gameMode);
}

std::string onLevel(Scenario& s, Operands op) {
  std::string error = readInto(op[0], kInt32Low, kInt32High, "WIDTH", s.levelWidth);
  if (error.empty()) error = readInto(op[1], kInt32Low, kInt32High, "HEIGHT", s.levelHeight);
  return error;
}

std::string onPlayer(Scenario& s, Operands op) {
  Seat seat{};
  std::string error = readSlot(op[0], seat.slot);
  if (!error.empty()) return error;
  // One byte short of the field, so the name keeps its terminating zero.
  if (op[1].empty() || op[1].size() >= gamelink::kNameBytes) {
    return "NAME must have 1 to " + std::to_string(gamelink::kNameBytes - 1) + " characters";
  }
  seat.name.assign(op[1].begin(), op[1].end());
  s.seats.push_back(seat);
  return {};
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

std::string onPlayers(Scenario& s, Operands op) {
  int count = 0;
  std::string error = readInto(op[0], 1, gamelink::kSlotCount, "--players", count);
  if (!error.empty()) return error;
  s.seats.push_back({1, bytesOf("Host")});
  for (int slot = 2; slot <= count; ++slot) {
    s.seats.push_back({slot, bytesOf("Player" + std::to_string(slot))});
  }
  return {};
}

std::string onNameBytes(Scenario& s, Operands op) {
  Seat seat{};
  std::string error = readSlot(op[0], seat.slot);
  if (!error.empty()) return error;
  const auto bytes = bytesOfHex(op[1]);
  if (!bytes || bytes->size() > gamelink::kNameBytes) {
    return "HEX must be 1 to " + std::to_string(gamelink::kNameBytes) +
           " bytes as pairs of hex digits, not \"" + op[1] + "\"";
  }
  seat.name = *bytes;
  s.seats.push_back(seat);
  return {};
}

// The values a field of this width can hold, read as signed or unsigned.
std::int64_t lowestFor(const gamelink::Field& f) {
  return -(std::int64_t{1} << (8 * f.width - 1));
}
std::int64_t highestFor(const gamelink::Field& f) {
  return (std::int64_t{1} << (8 * f.width)) - 1;
}

// SLOT FIELD VALUE, as --set and --cheat-again take them.
std::string readFieldWrite(Operands op, FieldWrite& write) {
  std::string error = readSlot(op[0], write.slot);
  if (!error.empty()) return error;
  const auto field = playerFieldByName(op[1]);
  if (!field) return "unknown player field \"" + op[1] + "\"";
  write.field = *field;
  return readNumber(op[2], lowestFor(*field), highestFor(*field), "VALUE", write.value);
}

std::string onSet(Scenario& s, Operands op) {
  FieldWrite write{};
  std::string error = readFieldWrite(op, write);
  if (error.empty()) s.writes.push_back(write);
  return error;
}

// A day: long enough for any scenario, short enough that sums never overflow.
constexpr std::int64_t kLongestDelay = 24 * 60 * 60 * 1000;

std::string readDelay(const std::string& text, const char* what, std::optional<std::int64_t>& out) {
  std::int64_t value = 0;
  std::string error = readNumber(text, 0, kLongestDelay, what, value);
  if (error.empty()) out = value;
  return error;
}

std::string onCheatAgain(Scenario& s, Operands op) {
  FieldWrite write{};
  std::string error = readFieldWrite(op, write);
  std::optional<std::int64_t> delay;
  if (error.empty()) error = readDelay(op[3], "MS", delay);
  if (error.empty()) s.cheats.push_back({write.slot, op[1], write.field, write.value, *delay});
  return error;
}

std::string onRejoin(Scenario& s, Operands op) {
  return readDelay(op[0], "--rejoin", s.rejoinMs);
}
std::string onHeal(Scenario& s, Operands op) {
  return readDelay(op[0], "--heal", s.healMs);
}
std::string onDrift(Scenario& s, Operands op) {
  return readDelay(op[0], "--drift", s.driftMs);
}

std::string onIdleFlag(Scenario& s, Operands op) {
  return readInto(op[0], 0, 255, "--idle-flag", s.idleGlobalFlag);
}

std::string onLog(Scenario& s, Operands op) {
  if (op[0].empty()) return "--log needs a file name";
  s.logPath = op[0];
  return {};
}

std::string onTitle(Scenario& s, Operands op) {
  s.title = op[0];
  return {};
}

std::string onNoFocus(Scenario& s, Operands) {
  s.noFocus = true;
  return {};
}

std::string onCheckPlacement(Scenario& s, Operands) {
  s.checkOnly = true;
  return {};
}

struct Option {
  std::string_view name;
  std::size_t operandCount;
  Handler handler;
};

constexpr std::array<Option, 18> kOptions{{
    {"--version", 1, onVersion},
    {"--signature", 1, onSignature},
    {"--server", 1, onServer},
    {"--mode", 1, onMode},
    {"--level", 2, onLevel},
    {"--player", 2, onPlayer},
    {"--players", 1, onPlayers},
    {"--name-bytes", 2, onNameBytes},
    {"--set", 3, onSet},
    {"--cheat-again", 4, onCheatAgain},
    {"--rejoin", 1, onRejoin},
    {"--heal", 1, onHeal},
    {"--drift", 1, onDrift},
    {"--idle-flag", 1, onIdleFlag},
    {"--log", 1, onLog},
    {"--title", 1, onTitle},
    {"--no-focus", 0, onNoFocus},
    {"--check-placement", 0, onCheckPlacement},
}};

const Option* findOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

ParseOutcome parseScenario(std::span<const std::string> args) {
  ParseOutcome outcome;
  std::size_t at = 0;
  while (at < args.size()) {
    const Option* option = findOption(args[at]);
    if (option == nullptr) {
      outcome.error = "unknown option \"" + args[at] + "\"";
      return outcome;
    }
    if (args.size() - at - 1 < option->operandCount) {
      outcome.error = std::string(option->name) + " needs " + std::to_string(option->operandCount) +
                      " value(s)";
      return outcome;
    }
    outcome.error = option->handler(outcome.scenario, args.subspan(at + 1, option->operandCount));
    if (!outcome.error.empty()) return outcome;
    at += 1 + option->operandCount;
  }
  return outcome;
}

std::uint8_t signatureOf(const Scenario& scenario) {
  if (scenario.signature) return *scenario.signature;
  return scenario.gameVersion == 0 ? gamelink::kSignature123 : gamelink::kSignature124;
}

}  // namespace sim
