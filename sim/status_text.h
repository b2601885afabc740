#pragma once
// The lines the main window shows: everything the tool can see or change,
// what the server carried out and what changed from outside.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/server.h"

namespace sim {

// At most maxLines lines: when the seated players do not all fit, the table
// ends with a line that counts the rest.
std::vector<std::string> statusLines(const Server& server, std::uint8_t signature,
                                     std::size_t maxLines);

}  // namespace sim
