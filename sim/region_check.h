#pragma once
// Whether the game memory holds every byte this program (and the tool that
// watches it) may touch, in both game versions.

#include <string>

#include "sim/game_memory.h"

namespace sim {

// Empty when everything is covered; otherwise names the first value that is
// not, with its version and address.
std::string firstUncovered(const GameMemory& memory);

}  // namespace sim
