#pragma once
// What the stand-in server should look like when it starts, read from its
// command line. Free of Windows so the unit tests can run it anywhere.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gamelink/address_set.h"

namespace sim {

struct Seat {
  int slot;                        // 1 to 32
  std::vector<std::uint8_t> name;  // at most kNameBytes bytes
};

struct FieldWrite {
  int slot;
  gamelink::Field field;
  std::int64_t value;  // fits the field's width
};

struct Scenario {
  int gameVersion = 0;                    // as gamelink::addressSet takes it: 0 is 1.23
  std::optional<std::uint8_t> signature;  // nothing: the one the version has
  std::uint8_t serverRunning = 1;
  std::int32_t gameMode = 1;
  std::int32_t levelWidth = 64;
  std::int32_t levelHeight = 64;
  std::vector<Seat> seats;          // seated first, in order
  std::vector<FieldWrite> writes;   // then written, in order, so they win over seating
  std::string title = "Jazz Jackrabbit 2 - stand-in server";
  bool checkOnly = false;  // check the memory placement, exit 0 or 3, show nothing
};

struct ParseOutcome {
  Scenario scenario;
  std::string error;  // empty when the command line was good
};

// args are the command-line words after the program name.
ParseOutcome parseScenario(std::span<const std::string> args);

std::uint8_t signatureOf(const Scenario& scenario);

// One line per option, for the message box that rejects a command line.
extern const char* const kUsage;

}  // namespace sim
