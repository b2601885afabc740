// What the stand-in's write audit costs: one look at its whole game memory
// (as on every refresh tick and before a batch of its own writes) with
// nothing changed and with changes scattered over it, and the look at a few
// bytes before each single write.

#include <chrono>
#include <cstdio>
#include <vector>

#include "sim/fixed_region.h"
#include "sim/write_audit.h"

namespace {

template <typename Work>
double microsecondsPerRun(int runs, Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) work(i);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / runs;
}

constexpr double kRefreshesPerSecond = 10;  // the stand-in's 100 ms refresh

}  // namespace

int main() {
  // As large as the stand-in's own region, at the same addresses.
  std::vector<std::uint8_t> bytes(sim::kRegionBytes);
  const gamelink::Address base = sim::kNeededEnd - static_cast<gamelink::Address>(bytes.size());
  sim::GameMemory memory(base, bytes);
  sim::WriteAudit audit(memory);
  std::size_t found = 0;
  constexpr int kRuns = 300;

  const double unchanged =
      microsecondsPerRun(kRuns, [&](int) { found += audit.findChanges().size(); });

  // A whole scan's reset and a chat line: about a hundred bytes in a few places.
  const double scattered = microsecondsPerRun(kRuns, [&](int run) {
    for (std::size_t i = 0; i < 100; ++i)
      bytes[(i * 20011 + 7) % bytes.size()] = static_cast<std::uint8_t>(run + 1);
    found += audit.findChanges().size();
  });

  const gamelink::Address field = base + 4096;
  const double fewBytes = microsecondsPerRun(100000, [&](int) {
    found += audit.findChangesIn(field, 4).size();
    audit.acceptOwn(field, 4);
  });

  std::printf("game memory compared: %zu bytes\n", bytes.size());
  std::printf("one full look, nothing changed: %.1f us (%d looks)\n", unchanged, kRuns);
  std::printf("one full look, 100 bytes changed: %.1f us (%d looks, %zu changes found)\n",
              scattered, kRuns, found);
  std::printf("a look at 4 bytes before an own write: %.3f us\n", fewBytes);
  std::printf("share of one core at %.0f full looks a second: %.2f %%\n", kRefreshesPerSecond,
              unchanged * kRefreshesPerSecond / 1e4);
  return found == 100u * kRuns ? 0 : 1;
}
