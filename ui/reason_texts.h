#pragma once
// What each reason code of the cheater list means, in the words the host reads
// in the "Details" box.

#include <cstdint>
#include <string>

namespace quellmark {

using CheatCode = std::uint8_t;

inline constexpr CheatCode kHighestCheatCode = 29;

// The detail message of a code; the empty text for a code without one.
std::string detailOfCode(CheatCode code);

}  // namespace quellmark
