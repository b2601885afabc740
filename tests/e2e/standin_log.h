#pragma once
// Reads the stand-in game's event log (its --log FILE) while it runs: one
// line per event, "<ms> <kind> <operand> ...".

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace e2e {

struct StandinEvent {
  std::int64_t ms;
  std::string kind;
  std::vector<std::string> operands;
};

// Every complete line; a last line the stand-in is still writing, or a line
// that does not start with a time and a kind, is left out.
std::vector<StandinEvent> readStandinLog(const std::string& path);

std::vector<StandinEvent> eventsOfKind(const std::vector<StandinEvent>& events,
                                       const std::string& kind);

// The addresses of every "changed" event, each once.
std::set<std::uint32_t> changedAddresses(const std::vector<StandinEvent>& events);

// Pairs of hex digits as bytes; empty when the text is not such pairs.
std::vector<std::uint8_t> hexBytes(const std::string& hex);

// A path for a log in the build folder, with any log of an earlier run there
// removed, since the stand-in appends.
std::string freshLogPath(const std::string& fileName);

// Polls the log until it holds at least count events of that kind; returns
// those it holds then (fewer when the time ran out).
std::vector<StandinEvent> waitForEvents(
    const std::string& path, const std::string& kind, std::size_t count = 1,
    std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

}  // namespace e2e
