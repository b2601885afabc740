#pragma once
// The byte at 0x40003C by which the tool tells the game versions apart: the
// low byte of e_lfanew in this program's own DOS header.

#include <cstdint>
#include <string>

namespace sim {

// Empty on success, else what went wrong.
std::string writeVersionSignature(std::uint8_t value);

std::uint8_t readVersionSignature();

}  // namespace sim
