#pragma once
// A session for the tests of a kick: the stand-in game of version "1.23"
// with the host in slot 1 and Spaz in slot 2, guarded at the fastest scan
// with the game in front, as a host plays.

#include <string>

#include "gamelink/address_set.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"

namespace e2e {

class KickSession : public QuellmarkSession {
 protected:
  const gamelink::AddressSet& set = gamelink::kVersion123;
  std::uint32_t at(int slot, const gamelink::Field& field) {
    return gamelink::slotAddress(set, slot, field);
  }
  // The guard window once it shows "ON GUARD" and the game is in front;
  // null when either never came. `more` adds to the stand-in's arguments.
  HWND guardOnAFastScan(const std::string& log, const std::string& more = "") {
    gameWindow =
        startGame("--version 1.23 --log " + log + " --player 1 Host --player 2 Spaz" + more);
    HWND settings = startTool();
    chooseFastestScan(settings);
    HWND guard = startGuarding(settings);
    if (guard == nullptr) return nullptr;
    waitUntil([&] { return guardStatus(guard) == "ON GUARD"; });
    // The game in front before a key goes down (see HeldShift).
    if (!bringToFront(gameWindow)) return nullptr;
    return guard;
  }
  HWND gameWindow = nullptr;
};

}  // namespace e2e
