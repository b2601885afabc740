// What one look at the game costs: attach + 1-byte read + detach, the way
// every guard routine starts, against the stand-in game; and one bare
// ReadProcessMemory, the floor a routine's reads stand on.

#include <windows.h>

#include <chrono>
#include <cstdio>

#include "gamelink/address_set.h"
#include "gamelink/game_link.h"
#include "platform/win32/win32_system.h"
#include "tests/e2e/desktop_driver.h"

namespace {

template <typename Work>
double microsecondsPerRun(int runs, Work work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) work();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / runs;
}

}  // namespace

int main() {
  e2e::Process game(e2e::standinExe(), "--version 1.23");
  if (e2e::waitForWindow("DDWndClass", nullptr) == nullptr) {
    std::printf("the stand-in game did not start\n");
    return 1;
  }
  e2e::settle(std::chrono::milliseconds(300));
  platform::Win32System system;
  constexpr int kRuns = 2000;
  std::int32_t seen = 0;

  const double attachReadDetach = microsecondsPerRun(kRuns, [&] {
    const gamelink::GameLink link = gamelink::AttachGame(system);
    std::int32_t work = 0;
    gamelink::ReadGameMemory(system, link.phandle, gamelink::kVersionSignature, 1, work);
    gamelink::DetachGame(system, link.phandle);
    seen = work;
  });

  const gamelink::GameLink link = gamelink::AttachGame(system);
  const double bareRead = microsecondsPerRun(kRuns, [&] {
    std::uint8_t byte = 0;
    ReadProcessMemory(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(link.phandle)),
                      reinterpret_cast<LPCVOID>(static_cast<UINT_PTR>(gamelink::kVersionSignature)),
                      &byte, 1, nullptr);
    seen |= byte;
  });
  gamelink::DetachGame(system, link.phandle);

  std::printf("signature read: 0x%02X\n", static_cast<unsigned>(seen & 0xFF));
  std::printf("attach + 1-byte read + detach: %.1f us per run (%d runs)\n", attachReadDetach, kRuns);
  std::printf("bare ReadProcessMemory of 1 byte: %.1f us per call (%d calls)\n", bareRead, kRuns);
  return seen == 0 ? 1 : 0;
}
