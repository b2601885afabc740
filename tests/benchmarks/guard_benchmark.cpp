// What guarding costs at the fastest settings with 32 players: the real
// program on the real back ends beside the stand-in game, with the scan every
// 0.1 s, the idle server as Spectator and InstaGib. Each run of a guard
// routine is timed from inside the program, and every system call it makes is
// counted and timed, so the routines' time can be set against the cost of the
// bare calls they stand on.
//
// Usage: guard_benchmark [SECONDS]   (guarding time, 600 when not given)

#include <windows.h>

// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "gamelink/address_set.h"
#include "gamelink/game_link.h"
#include "platform/win32/win32_system.h"
#include "tests/benchmarks/metered_system.h"
#include "tests/e2e/desktop_driver.h"
#include "toolkit/win32/win32_backend.h"

namespace {

using bench::counterNow;
using bench::counterSeconds;

// What the runs of one guard timer's routine added up to.
struct RoutineMeter {
  const char* name;
  tk::Timer* timer;
  std::uint64_t runs = 0;
  std::int64_t ticks = 0;
  std::uint64_t calls = 0;
  std::int64_t systemTicks = 0;  // inside the system calls of its runs
};

// The process's private memory (commit charge). Wine leaves PrivateUsage at
// 0 and fills PagefileUsage, which Windows documents as the same value.
struct PrivateMemory {
  std::uint64_t bytes = 0;
  const char* source = "PrivateUsage";
};

PrivateMemory privateMemory() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return {0, "nothing (GetProcessMemoryInfo failed)"};
  }
  if (counters.PrivateUsage != 0) return {counters.PrivateUsage, "PrivateUsage"};
  return {counters.PagefileUsage, "PagefileUsage"};
}

double processCpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto seconds = [](const FILETIME& t) {
    return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) /
           1e7;
  };
  return seconds(kernel) + seconds(user);
}

// One bare 4-byte ReadProcessMemory of the game.
void bareRead(HANDLE process) {
  std::int32_t value = 0;
  ReadProcessMemory(
      process, reinterpret_cast<LPCVOID>(static_cast<UINT_PTR>(gamelink::kVersion123.gameMode)),
      &value, 4, nullptr);
}

// The cost of one bare read in seconds, back to back.
double bareReadCost(HANDLE process) {
  constexpr int kCalls = 5000;
  const std::int64_t start = counterNow();
  for (int i = 0; i < kCalls; ++i) bareRead(process);
  return counterSeconds(counterNow() - start) / kCalls;
}

// How often a bare read is made between the routines' runs; off their own
// rhythms of 98, 100 and 257 ms.
constexpr UINT kSparseReadMs = 113;

class GuardBenchmark {
 public:
  GuardBenchmark(quellmark::Program& program, bench::MeteredSystem& metered, DWORD gameProcess,
                 int seconds)
      : program_(program), metered_(metered), gameProcess_(gameProcess), seconds_(seconds) {
    quellmark::Form3& guard = program.form3;
    routines_ = {{"Timer1 (scan)", &guard.Timer1},        {"Timer2 (punishment)", &guard.Timer2},
                 {"Timer3 (idle server)", &guard.Timer3}, {"Timer4 (early scan)", &guard.Timer4},
                 {"Timer5 (scan)", &guard.Timer5},        {"InstaGib", &guard.InstaGib}};
    for (RoutineMeter& routine : routines_) meterRoutine(routine);
  }

  // Sets the fastest settings through the settings window and starts guarding.
  void start() {
    bareProcess_ = OpenProcess(PROCESS_ALL_ACCESS, FALSE, gameProcess_);
    bareBefore_ = bareReadCost(bareProcess_);
    quellmark::Form1& settings = program_.form1;
    settings.Combo2.setListIndex(0);  // "0.1 sec"
    settings.Check1.setValue(1);      // "Idle server"
    settings.Option2(1).select();     // "Spectator"
    settings.Check19.setValue(1);     // "InstaGib"
    startTicks_ = counterNow();
    cpuAtStart_ = processCpuSeconds();
    settings.Command2.click();
  }

  void sampleFirstMemory() { firstMemory_ = privateMemory(); }

  // One bare read between the routines' runs, made as seldom as theirs are,
  // so it meets the system as they do rather than warmed up by a loop.
  void sampleBareRead() {
    if (bareProcess_ == nullptr) return;
    const std::int64_t start = counterNow();
    bareRead(bareProcess_);
    sparseTicks_ += counterNow() - start;
    ++sparseReads_;
  }

  // Stops guarding and prints the figures.
  void finish() {
    const double guarding = counterSeconds(counterNow() - startTicks_);
    const double cpu = processCpuSeconds() - cpuAtStart_;
    const PrivateMemory lastMemory = privateMemory();
    const bool stillGuarding = program_.form3.loaded() && program_.form3.Timer1.enabled();
    program_.form3.Command1.click();
    bareAfter_ = bareReadCost(bareProcess_);
    CloseHandle(bareProcess_);
    bareProcess_ = nullptr;
    report(guarding, cpu, lastMemory, stillGuarding);
  }

  int seconds() const { return seconds_; }
  int firstSampleSeconds() const { return std::min(60, seconds_ / 2); }

 private:
  void meterRoutine(RoutineMeter& routine) {
    std::function<void()> inner = routine.timer->onTimer;
    routine.timer->onTimer = [this, &routine, inner] {
      const bench::Meter before = metered_.total();
      const std::int64_t start = counterNow();
      inner();
      routine.ticks += counterNow() - start;
      const bench::Meter after = metered_.total();
      routine.calls += after.calls - before.calls;
      routine.systemTicks += after.ticks - before.ticks;
      ++routine.runs;
    };
  }

  void report(double guarding, double cpu, const PrivateMemory& lastMemory,
              bool stillGuarding) const {
    std::printf(
        "guard benchmark: 32 players on the stand-in (1.23); \"0.1 sec\" scan, "
        "\"Idle server\" as Spectator, InstaGib\n");
    std::printf("duration: %d s asked (command-line argument), %.1f s of guarding measured%s\n",
                seconds_, guarding, stillGuarding ? "" : "  ** guarding had stopped early **");
    std::printf("\n%-22s %8s %12s %12s %14s\n", "routine", "runs", "ms in all", "us per run",
                "calls per run");
    double routineSeconds = 0;
    double systemSeconds = 0;
    std::uint64_t routineCalls = 0;
    for (const RoutineMeter& r : routines_) {
      const double spent = counterSeconds(r.ticks);
      routineSeconds += spent;
      routineCalls += r.calls;
      systemSeconds += counterSeconds(r.systemTicks);
      std::printf("%-22s %8llu %12.1f %12.1f %14.1f\n", r.name,
                  static_cast<unsigned long long>(r.runs), spent * 1e3,
                  r.runs == 0 ? 0.0 : spent * 1e6 / static_cast<double>(r.runs),
                  r.runs == 0 ? 0.0 : static_cast<double>(r.calls) / static_cast<double>(r.runs));
    }
    std::printf("\n%-26s %10s %14s\n", "system call", "count", "us per call");
    for (std::size_t i = 0; i < bench::kCallKinds; ++i) {
      const bench::Meter& m = metered_.meter(static_cast<bench::Call>(i));
      if (m.calls == 0) continue;
      std::printf("%-26s %10llu %14.2f\n", bench::callName(static_cast<bench::Call>(i)),
                  static_cast<unsigned long long>(m.calls),
                  counterSeconds(m.ticks) * 1e6 / static_cast<double>(m.calls));
    }
    const double perSecond = routineSeconds / guarding;
    const double callsPerSecond = static_cast<double>(routineCalls) / guarding;
    const double bare = (bareBefore_ + bareAfter_) / 2;
    const double sparse =
        sparseReads_ == 0 ? 0.0 : counterSeconds(sparseTicks_) / static_cast<double>(sparseReads_);
    std::printf("\ntime in the timed routines:      %.3f ms per second of guarding\n",
                perSecond * 1e3);
    std::printf("system calls they made:          %.1f per second\n", callsPerSecond);
    std::printf(
        "one bare ReadProcessMemory:      %.2f us back to back (%.2f before guarding, "
        "%.2f after)\n",
        bare * 1e6, bareBefore_ * 1e6, bareAfter_ * 1e6);
    std::printf("calls x bare cost:               %.3f ms per second of guarding\n",
                callsPerSecond * bare * 1e3);
    std::printf("ratio, routines : calls x bare:  %.3f (aim: within 1.1)\n",
                perSecond / (callsPerSecond * bare));
    std::printf("one bare read between the ticks: %.2f us (%llu reads, one every %u ms)\n",
                sparse * 1e6, static_cast<unsigned long long>(sparseReads_), kSparseReadMs);
    std::printf("ratio against that cost:         %.3f\n", perSecond / (callsPerSecond * sparse));
    std::printf(
        "time inside their system calls:  %.3f ms per second (%.1f%% of the routines' time)\n",
        systemSeconds / guarding * 1e3, 100.0 * systemSeconds / routineSeconds);
    std::printf("share of one core busy in them:  %.2f%%\n", perSecond * 100.0);
    std::printf("process CPU time while guarding: %.2f%% of one core (everything the tool did)\n",
                cpu / guarding * 100.0);
    const double first = static_cast<double>(firstMemory_.bytes) / 1024;
    const double last = static_cast<double>(lastMemory.bytes) / 1024;
    std::printf("private memory (%s):  %.0f KiB after %d s, %.0f KiB after %.0f s (%+.0f KiB)\n",
                lastMemory.source, first, firstSampleSeconds(), last, guarding, last - first);
    std::fflush(stdout);
  }

  quellmark::Program& program_;
  bench::MeteredSystem& metered_;
  DWORD gameProcess_;
  int seconds_;
  std::vector<RoutineMeter> routines_;
  HANDLE bareProcess_ = nullptr;
  double bareBefore_ = 0;
  double bareAfter_ = 0;
  std::int64_t sparseTicks_ = 0;
  std::uint64_t sparseReads_ = 0;
  std::int64_t startTicks_ = 0;
  double cpuAtStart_ = 0;
  PrivateMemory firstMemory_;
};

// The message loop's thread timers carry no data of their own.
GuardBenchmark* running = nullptr;

void CALLBACK startGuarding(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  running->start();
}

void CALLBACK sampleMemory(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  running->sampleFirstMemory();
}

void CALLBACK sampleBareRead(HWND, UINT, UINT_PTR, DWORD) {
  running->sampleBareRead();
}

void CALLBACK finishGuarding(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  running->finish();
  PostQuitMessage(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 600;
  e2e::Process game(e2e::standinExe(), "--version 1.23 --players 32");
  if (e2e::waitForWindow("DDWndClass", nullptr) == nullptr) {
    std::printf("the stand-in game did not start\n");
    return 1;
  }
  e2e::settle(std::chrono::milliseconds(500));

  platform::Win32System system;
  bench::MeteredSystem metered(system);
  tk::Win32Backend toolkit;
  quellmark::Program program(toolkit, metered);
  if (!quellmark::Main(program)) {
    std::printf("the program did not start\n");
    return 1;
  }
  GuardBenchmark benchmark(program, metered, game.id(), seconds);
  running = &benchmark;
  constexpr UINT kStartDelay = 500;
  SetTimer(nullptr, 0, kStartDelay, startGuarding);
  SetTimer(nullptr, 0, kStartDelay + static_cast<UINT>(benchmark.firstSampleSeconds()) * 1000,
           sampleMemory);
  SetTimer(nullptr, 0, kSparseReadMs, sampleBareRead);
  SetTimer(nullptr, 0, kStartDelay + static_cast<UINT>(seconds) * 1000, finishGuarding);
  toolkit.runMessageLoop();
  running = nullptr;
  return 0;
}
