#pragma once
// Which bytes of the game memory changed without this program's doing: a
// copy of every byte, compared now and then, so a test can see exactly what
// the tool wrote.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/game_memory.h"

namespace sim {

struct ByteChange {
  gamelink::Address address;
  std::uint8_t before;
  std::uint8_t after;
};

class WriteAudit {
 public:
  // The copy starts as the memory is now.
  explicit WriteAudit(const GameMemory& memory);

  // Every byte that differs from the copy, lowest address first; the copy
  // takes the new values, so each change is found once.
  std::vector<ByteChange> findChanges();
  // The same for a few bytes only: those this program is about to write.
  std::vector<ByteChange> findChangesIn(gamelink::Address address, std::size_t count);
  // After this program wrote these bytes itself: the copy takes them.
  void acceptOwn(gamelink::Address address, std::size_t count);

  // All bytes found changed so far.
  std::uint64_t changedBytes() const { return changedBytes_; }

 private:
  void compare(std::size_t from, std::size_t to, std::vector<ByteChange>& found);
  void compareBytes(std::size_t from, std::size_t to, std::vector<ByteChange>& found);

  const GameMemory& memory_;
  std::vector<std::uint8_t> copy_;
  std::uint64_t changedBytes_ = 0;
};

}  // namespace sim
