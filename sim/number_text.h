#pragma once
// Numbers as the command line and the chat line spell them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

// Decimal or 0x hexadecimal, with an optional leading minus: "42", "-7",
// "0xE8", "-0x10". Anything else, or a magnitude beyond 2^40, gives nothing.
std::optional<std::int64_t> parseNumber(std::string_view text);

// Exactly one decimal number and nothing else.
std::optional<std::int64_t> parseDecimal(std::string_view text);

}  // namespace sim
