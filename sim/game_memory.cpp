#include "sim/game_memory.h"

#include <algorithm>
#include <stdexcept>

namespace sim {

GameMemory::GameMemory(gamelink::Address base, std::span<std::uint8_t> bytes)
    : base_(base), bytes_(bytes) {}

bool GameMemory::covers(gamelink::Address address, std::size_t count) const {
  return address >= base_ && std::uint64_t{address} + count <= end();
}

std::size_t GameMemory::offsetOf(gamelink::Address address, std::size_t count) const {
  if (!covers(address, count)) {
    throw std::out_of_range("address outside the game memory");
  }
  return address - base_;
}

std::int64_t GameMemory::read(gamelink::Address address, int width, bool isSigned) const {
  const std::size_t at = offsetOf(address, static_cast<std::size_t>(width));
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | bytes_[at + static_cast<std::size_t>(i)];
  }
  const std::uint64_t signBit = std::uint64_t{1} << (8 * width - 1);
  if (isSigned && (value & signBit) != 0) {
    return static_cast<std::int64_t>(value) - static_cast<std::int64_t>(signBit << 1);
  }
  return static_cast<std::int64_t>(value);
}

void GameMemory::write(gamelink::Address address, int width, std::int64_t value) {
  const std::size_t at = offsetOf(address, static_cast<std::size_t>(width));
  auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < width; ++i) {
    bytes_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
}

void GameMemory::readBytes(gamelink::Address address, std::span<std::uint8_t> out) const {
  const std::size_t at = offsetOf(address, out.size());
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
}

void GameMemory::writeBytes(gamelink::Address address, std::span<const std::uint8_t> in) {
  const std::size_t at = offsetOf(address, in.size());
  std::copy(in.begin(), in.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
}

void GameMemory::fill(gamelink::Address address, std::size_t count, std::uint8_t value) {
  const std::size_t at = offsetOf(address, count);
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), count, value);
}

}  // namespace sim
