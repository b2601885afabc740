#include "sim/fixed_region.h"

#include <cstdint>

namespace sim {

// Zero-initialised, so it lands in .bss, which the linker places after the
// code and constants, a few hundred kilobytes above the image base. Nothing
// in the source forces the address: the link options fix the image base,
// the build checks the address of this array, and the program checks it
// again at start-up before it trusts it. Not static, so the compiler cannot
// conclude that bytes nobody in this program writes stay zero: the tool
// writes them from outside.
std::uint8_t gameRegion[kRegionBytes];

GameMemory fixedRegion() {
  const auto begin = reinterpret_cast<std::uintptr_t>(gameRegion);
  if (std::uint64_t{begin} + kRegionBytes > UINT32_MAX) {
    return GameMemory(0, {});
  }
  return GameMemory(static_cast<gamelink::Address>(begin), gameRegion);
}

}  // namespace sim
