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

// A player who cheats again: the field holds the value from the start, and
// the game puts it back a while after anything changed it.
struct CheatAgain {
  int slot;
  std::string fieldName;  // as --set names it
  gamelink::Field field;
  std::int64_t value;  // fits the field's width
  std::int64_t delayMs;
};

struct Scenario {
  int gameVersion = 0;                    // as gamelink::addressSet takes it: 0 is 1.23
  std::optional<std::uint8_t> signature;  // nothing: the one the version has
  std::uint8_t serverRunning = 1;
  std::int32_t gameMode = 1;
  std::int32_t levelWidth = 64;
  std::int32_t levelHeight = 64;
  std::vector<Seat> seats;         // seated first, in order
  std::vector<FieldWrite> writes;  // then written, in order, so they win over seating
  std::vector<CheatAgain> cheats;  // then their values, in order
  std::uint8_t idleGlobalFlag = 0;
  // What the game does as time goes by; nothing: never.
  std::optional<std::int64_t> rejoinMs;  // a kicked player sits down again
  std::optional<std::int64_t> healMs;    // a hurt player heals
  std::optional<std::int64_t> driftMs;   // the host's idle fields change
  std::string logPath;                   // empty: no event log
  std::string title = "Jazz Jackrabbit 2 - stand-in server";
  // Plays without a focus window, as a game that handles its own activation
  // and reads its keys through DirectInput: active, it names no focus, and
  // takes Enter from the WM_SYSKEYDOWN the system then sends.
  bool noFocus = false;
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
