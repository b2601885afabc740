/*
 * Both parsers hand their digits to one shared loop, which rejects the whole text at the first
 * character that is not a digit of the base. parseNumber first strips the minus and then the 0x,
 * while parseDecimal strips nothing, so a sign or prefix makes it fail.
 */
#include "sim/number_text.h"

namespace sim {
namespace {

// Far above any 32-bit value, far below overflow.
constexpr std::uint64_t kLimit = std::uint64_t{1} << 40;

int digitValue(char c, int base) {
  // 99 is above either base, so an unmatched character ends as -1, and so does 'a' (10) in base
  // 10.
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

std::optional<std::uint64_t> parseDigits(std::string_view digits, int base) {
  // A lone "-" or "0x" arrives here empty once its prefix is stripped.
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = digitValue(c, base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    // Checked after each digit, so the next multiplication starts from at most 2^40 and cannot
    // overflow 64 bits.
    if (value > kLimit) return std::nullopt;
  }
  return value;
}

bool startsWithHexPrefix(std::string_view text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

std::optional<std::int64_t> parseNumber(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  const bool hex = startsWithHexPrefix(text);
  if (hex) text.remove_prefix(2);
  const auto magnitude = parseDigits(text, hex ? 16 : 10);
  if (!magnitude) return std::nullopt;
  const auto value = static_cast<std::int64_t>(*magnitude);
  return negative ? -value : value;
}

std::optional<std::int64_t> parseDecimal(std::string_view text) {
  const auto magnitude = parseDigits(text, 10);
  if (!magnitude) return std::nullopt;
  return static_cast<std::int64_t>(*magnitude);
}

}  // namespace sim
