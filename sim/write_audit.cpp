#include "sim/write_audit.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace sim {
namespace {

// Most of the memory never changes, so whole blocks are compared first and
// only a block that differs is walked byte by byte.
constexpr std::size_t kBlockBytes = 1024;

}  // namespace

WriteAudit::WriteAudit(const GameMemory& memory)
    : memory_(memory), copy_(memory.bytes().begin(), memory.bytes().end()) {}

std::vector<ByteChange> WriteAudit::findChanges() {
  std::vector<ByteChange> found;
  compare(0, copy_.size(), found);
  return found;
}

std::vector<ByteChange> WriteAudit::findChangesIn(gamelink::Address address, std::size_t count) {
  if (!memory_.covers(address, count)) throw std::out_of_range("address outside the game memory");
  std::vector<ByteChange> found;
  const std::size_t from = address - memory_.begin();
  compareBytes(from, from + count, found);
  return found;
}

void WriteAudit::acceptOwn(gamelink::Address address, std::size_t count) {
  if (!memory_.covers(address, count)) throw std::out_of_range("address outside the game memory");
  const std::size_t from = address - memory_.begin();
  const std::uint8_t* live = memory_.bytes().data();
  std::copy(live + from, live + from + count, copy_.begin() + static_cast<std::ptrdiff_t>(from));
}

void WriteAudit::compare(std::size_t from, std::size_t to, std::vector<ByteChange>& found) {
  const std::uint8_t* live = memory_.bytes().data();
  for (std::size_t block = from; block < to; block += kBlockBytes) {
    const std::size_t end = std::min(block + kBlockBytes, to);
    if (std::memcmp(live + block, copy_.data() + block, end - block) != 0) {
      compareBytes(block, end, found);
    }
  }
}

void WriteAudit::compareBytes(std::size_t from, std::size_t to, std::vector<ByteChange>& found) {
  // Each byte read once: the tool may write it again at any moment, and the
  // report and the copy must agree on what was seen.
  const volatile std::uint8_t* live = memory_.bytes().data();
  for (std::size_t at = from; at < to; ++at) {
    const std::uint8_t now = live[at];
    if (now == copy_[at]) continue;
    found.push_back({static_cast<gamelink::Address>(memory_.begin() + at), copy_[at], now});
    copy_[at] = now;
    ++changedBytes_;
  }
}

}  // namespace sim
