#pragma once
// A window onto the bytes that stand in for the game's memory, addressed by
// the game's own addresses. The bytes live wherever the owner put them: the
// fixed region in the real program, a plain vector in the unit tests.

#include <cstddef>
#include <cstdint>
#include <span>

#include "gamelink/address_set.h"

namespace sim {

class GameMemory {
 public:
  GameMemory(gamelink::Address base, std::span<std::uint8_t> bytes);

  gamelink::Address begin() const { return base_; }
  std::uint64_t end() const { return std::uint64_t{base_} + bytes_.size(); }
  bool covers(gamelink::Address address, std::size_t count) const;
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // Little-endian values of 1 to 4 bytes, as the game stores them. An
  // address outside the window throws std::out_of_range: every address here
  // comes from the table, so that is a fault of this program.
  std::int64_t read(gamelink::Address address, int width, bool isSigned) const;
  void write(gamelink::Address address, int width, std::int64_t value);

  void readBytes(gamelink::Address address, std::span<std::uint8_t> out) const;
  void writeBytes(gamelink::Address address, std::span<const std::uint8_t> in);
  void fill(gamelink::Address address, std::size_t count, std::uint8_t value);

 private:
  std::size_t offsetOf(gamelink::Address address, std::size_t count) const;

  gamelink::Address base_;
  std::span<std::uint8_t> bytes_;
};

}  // namespace sim
