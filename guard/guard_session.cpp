#include "guard/guard_session.h"

#include "gamelink/address_set.h"
#include "gamelink/game_link.h"
#include "gamelink/version_detection.h"
#include "guard/idle_server.h"
#include "ui/program.h"

namespace quellmark {

namespace {

namespace player = gamelink::player;

// The host starts without a shield and without flight: an idle server so,
// whatever its type, and every session whose host still holds the shield the
// idle server's Spectator type gave him in an earlier one. Those shields (5,
// 6 and 7) are no shield the game hands out, so the scan would take the host
// for a cheater over this program's own write, and stop at once.
void clearHostShieldAndFlight(Program& program, const gamelink::GameLink& link,
                              const gamelink::AddressSet& set) {
  gamelink::WriteGameMemory(program.system, link.phandle,
                            gamelink::slotAddress(set, 1, player::shield), 0, 4);
  gamelink::WriteGameMemory(program.system, link.phandle,
                            gamelink::slotAddress(set, 1, player::flyMode), 0, 4);
}

bool hostHoldsSpectatorShield(Program& program, const gamelink::GameLink& link,
                              const gamelink::AddressSet& set) {
  std::int32_t shield = 0;
  gamelink::ReadGameMemory(program.system, link.phandle,
                           gamelink::slotAddress(set, 1, player::shield), 4, shield);
  return IsSpectatorShield(shield);
}

// Guarding a game of the other version would read and write unrelated memory
// of it: random "cheaters", random kicks, a damaged server. A signature the
// program does not know leaves the host's choice standing.
bool versionMatches(Program& program, platform::Handle phandle) {
  std::int32_t signature = 0;
  gamelink::ReadGameMemory(program.system, phandle, gamelink::kVersionSignature, 1, signature);
  const std::uint8_t game = gamelink::versionOfSignature(signature);
  if (game == gamelink::kUnknownVersion) return true;
  const int gameVersion = game == gamelink::kDetected123 ? 0 : 1;
  if ((gameVersion == 0) == (program.form1.gameVersion() == 0)) return true;
  program.tell(std::string("The game is version ") + gamelink::addressSet(gameVersion).versionName +
                   ". Select it under JJ2 Version, or press Auto.",
               "Error");
  return false;
}

// The checks; false when one failed and has told the host.
bool gamePassesChecks(Program& program) {
  Form1& settings = program.form1;
  const gamelink::GameLink link = gamelink::AttachGame(program.system);
  if (link.hwnd == 0) {
    program.tell("Please run Jazz Jackrabbit 2 first.", "Error!");
    return false;
  }
  // A game run as administrator cannot be opened by a program that is not:
  // its reads would all give 0, "Server not running.", which is not why.
  if (gamelink::runsAsAdministrator(link.phandle, link.openError)) {
    program.tell(gamelink::kRunsAsAdministrator, "Error");
    return false;
  }
  // Any other failed open reads 0, a server that is not running.
  gamelink::ProcessHandleGuard phandle(program.system, link.phandle);
  if (!versionMatches(program, link.phandle)) {
    phandle.close();
    return false;
  }
  const gamelink::AddressSet& set = gamelink::addressSet(settings.gameVersion());
  std::int32_t work = 0;
  gamelink::ReadGameMemory(program.system, link.phandle, set.serverRunning, 1, work);
  if (work == 0) {
    phandle.close();
    program.tell("Server not running.", "Error");
    return false;
  }
  gamelink::ReadGameMemory(program.system, link.phandle, set.gameMode, 4, work);
  if (!gamelink::isMultiplayerMode(work)) {
    phandle.close();
    program.tell("Game not multiplayer game.", "Error");
    return false;
  }
  if (settings.Check1.ticked() || hostHoldsSpectatorShield(program, link, set)) {
    clearHostShieldAndFlight(program, link, set);
  }
  return true;
}

}  // namespace

void StartGuarding(Program& program) {
  if (!gamePassesChecks(program)) return;
  Form1& settings = program.form1;
  Form3& guard = program.form3;
  guard.load();
  guard.Timer1.setInterval(settings.refreshInterval());
  if (!settings.Check22.ticked()) {
    settings.hide();
    guard.show();
  } else {
    program.form5.hide();
    guard.Timer4.setInterval(300);
    guard.showModal(&settings);
  }
}

}  // namespace quellmark
