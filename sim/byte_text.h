#pragma once
// Game strings shown as text: names and the chat line are bytes that end at
// the first zero and may hold colour codes or other odd bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The bytes before the first zero. Printable ASCII stays as it is; any other
// byte, and the backslash, becomes \xNN so nothing is hidden.
std::string shownText(std::span<const std::uint8_t> bytes);

// The bytes before the first zero, unchanged.
std::string untilZero(std::span<const std::uint8_t> bytes);

// Every byte as two lowercase hex digits, no separators: "4a00ff".
std::string hexText(std::span<const std::uint8_t> bytes);

// Pairs of hex digits in either case back to bytes; nothing when the text is
// empty, odd in length or holds anything else.
std::optional<std::vector<std::uint8_t>> bytesOfHex(std::string_view hex);

}  // namespace sim
