#pragma once
// The lines the main window shows: everything the tool can see or change.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/server.h"

namespace sim {

std::vector<std::string> statusLines(const Server& server, std::uint8_t signature);

}  // namespace sim
