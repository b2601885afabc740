#pragma once
// Game strings shown as text: names and the chat line are bytes that end at
// the first zero and may hold colour codes or other odd bytes.

#include <cstdint>
#include <span>
#include <string>

namespace sim {

// The bytes before the first zero. Printable ASCII stays as it is; any other
// byte, and the backslash, becomes \xNN so nothing is hidden.
std::string shownText(std::span<const std::uint8_t> bytes);

// The bytes before the first zero, unchanged.
std::string untilZero(std::span<const std::uint8_t> bytes);

}  // namespace sim
