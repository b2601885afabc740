// The stand-in for the game server: holds the game's values at the game's
// addresses so the tool can be tried and tested without the real game.

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "sim/event_log.h"
#include "sim/fixed_region.h"
#include "sim/main_window.h"
#include "sim/region_check.h"
#include "sim/run_clock.h"
#include "sim/scenario.h"
#include "sim/server.h"
#include "sim/timed_changes.h"
#include "sim/version_signature.h"

namespace {

constexpr int kExitBadCommandLine = 2;
constexpr int kExitBadPlacement = 3;
constexpr int kExitNoSignature = 4;
constexpr int kExitNoWindow = 5;
constexpr int kExitNoLog = 6;

// The tool reads the signature at a fixed address, so the image must sit at
// the base the game's image has.
constexpr std::uintptr_t kImageBase = 0x400000;

void refuse(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "Jazz Jackrabbit 2 stand-in", MB_OK | MB_ICONERROR);
}

std::string placementProblem(const sim::GameMemory& memory) {
  const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
  if (base != kImageBase) {
    char text[100];
    std::snprintf(text, sizeof text, "The image was loaded at 0x%llX, not at 0x400000.",
                  static_cast<unsigned long long>(base));
    return text;
  }
  const std::string missing = sim::firstUncovered(memory);
  if (!missing.empty()) return "The game memory does not hold " + missing + ".";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const sim::ParseOutcome outcome = sim::parseScenario(args);
  if (!outcome.error.empty()) {
    refuse(outcome.error + "\n\nOptions:\n" + sim::kUsage);
    return kExitBadCommandLine;
  }
  const sim::Scenario& scenario = outcome.scenario;

  sim::GameMemory memory = sim::fixedRegion();
  const std::string problem = placementProblem(memory);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    if (!scenario.checkOnly) refuse(problem);
    return kExitBadPlacement;
  }
  if (scenario.checkOnly) return 0;

  const sim::RunClock clock;
  std::optional<sim::EventLogFile> log;
  if (!scenario.logPath.empty()) {
    log.emplace(scenario.logPath);
    if (!log->isOpen()) {
      refuse("The event log \"" + scenario.logPath + "\" could not be opened.");
      return kExitNoLog;
    }
  }
  sim::Server server(memory, gamelink::addressSet(scenario.gameVersion),
                     [&clock] { return clock.elapsedMs(); });
  if (log) server.onEvent([&log](const sim::Event& event) { log->write(event); });
  server.setUp(scenario);
  sim::TimedChanges changes(scenario);
  // Before the window exists: whoever finds the window must find the byte.
  const std::string error = sim::writeVersionSignature(sim::signatureOf(scenario));
  if (!error.empty()) {
    refuse(error);
    return kExitNoSignature;
  }
  const int exitCode = sim::runMainWindow(server, changes, scenario.title, scenario.noFocus);
  if (exitCode < 0) {
    refuse("The main window could not be opened.");
    return kExitNoWindow;
  }
  return exitCode;
}
