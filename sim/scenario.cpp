#include "sim/scenario.h"

#include <array>
#include <limits>
#include <string_view>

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
    "--name-bytes SLOT HEX\n"
    "--set SLOT FIELD VALUE\n"
    "--title TEXT\n"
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
std::string readInto(const std::string& text, std::int64_t low, std::int64_t high,
                     const char* what, T& out) {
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

std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const auto value = parseNumber("0x" + std::string(hex.substr(i, 2)));
    if (!value || *value < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*value));
  }
  return bytes;
}

std::string onNameBytes(Scenario& s, Operands op) {
  Seat seat{};
  std::string error = readSlot(op[0], seat.slot);
  if (!error.empty()) return error;
  const auto bytes = hexBytes(op[1]);
  if (!bytes || bytes->size() > gamelink::kNameBytes) {
    return "HEX must be 1 to " + std::to_string(gamelink::kNameBytes) +
           " bytes as pairs of hex digits, not \"" + op[1] + "\"";
  }
  seat.name = *bytes;
  s.seats.push_back(seat);
  return {};
}

// The values a field of this width can hold, read as signed or unsigned.
std::int64_t lowestFor(const gamelink::Field& f) { return -(std::int64_t{1} << (8 * f.width - 1)); }
std::int64_t highestFor(const gamelink::Field& f) { return (std::int64_t{1} << (8 * f.width)) - 1; }

std::string onSet(Scenario& s, Operands op) {
  FieldWrite write{};
  std::string error = readSlot(op[0], write.slot);
  if (!error.empty()) return error;
  const auto field = playerFieldByName(op[1]);
  if (!field) return "unknown player field \"" + op[1] + "\"";
  write.field = *field;
  error = readNumber(op[2], lowestFor(*field), highestFor(*field), "VALUE", write.value);
  if (error.empty()) s.writes.push_back(write);
  return error;
}

std::string onTitle(Scenario& s, Operands op) {
  s.title = op[0];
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

constexpr std::array<Option, 10> kOptions{{
    {"--version", 1, onVersion},
    {"--signature", 1, onSignature},
    {"--server", 1, onServer},
    {"--mode", 1, onMode},
    {"--level", 2, onLevel},
    {"--player", 2, onPlayer},
    {"--name-bytes", 2, onNameBytes},
    {"--set", 3, onSet},
    {"--title", 1, onTitle},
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
      outcome.error = std::string(option->name) + " needs " +
                      std::to_string(option->operandCount) + " value(s)";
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
