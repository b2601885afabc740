// Every chain of system calls a routine makes, broken at each of its calls in
// turn: the game vanishes just before the call, or from that call on its
// memory can no longer be read, or no longer be written. Whatever breaks, the
// tool must not crash, must say only what it says for that failure, must end
// or keep the session as its failure handling has it, and must close every
// handle it opened.
//
// A read that fails leaves the work value as it was. The scan's players are
// seated so that such a value carried on would catch someone who did nothing:
// with "Play Area Guard" on, the level's height (64) taken for the next
// slot's inUse and hearts; with "Block Plasma Shield" on, a player's 3 hearts
// taken for his shield; with "No Coins" on, anything at all taken for the
// host's coins; with Jazz standing on row 0 (posY -1000), his posY taken for
// the level's height. One chain fails each read of a scan alone, so that the
// next read goes through: an empty slot's leftover 9 hearts would count when
// its inUse read kept the value before. The scan acts on nothing in a run in
// which a read failed, and the punishment presses no Enter after a write that
// failed, so none of this may list, reset or kick anyone.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <sstream>

#include "guard/cheat_scan.h"
#include "guard/idle_server.h"
#include "guard/instagib.h"
#include "guard/punishment.h"
#include "tests/unit/server_fixture.h"

namespace quellmark::testing {
namespace {

using platform::SystemCall;
using enum SystemCall;

enum class Fault { vanishes, readsFail, writesFail };
constexpr Fault kFaults[] = {Fault::vanishes, Fault::readsFail, Fault::writesFail};

const char* nameOf(Fault fault) {
  switch (fault) {
    case Fault::vanishes:
      return "the game vanishes just before call ";
    case Fault::readsFail:
      return "reads fail from call ";
    case Fault::writesFail:
      return "writes fail from call ";
  }
  return "";
}

// Aims the fault at the nth call from now.
void aim(platform::FakeSystem& system, Fault fault, int n) {
  switch (fault) {
    case Fault::vanishes:
      system.faults.vanishAfterCalls = n;
      break;
    case Fault::readsFail:
      system.faults.readsFailFromCall = system.callsMade() + n;
      break;
    case Fault::writesFail:
      system.faults.writesFailFromCall = system.callsMade() + n;
      break;
  }
}

// A stretch of a chain: count calls of one kind in a row, and what follows
// when the fault hits any one of them, for each fault.
template <typename Outcome>
struct Stretch {
  SystemCall call;
  int count;
  const char* what;
  Outcome vanishes;
  Outcome readsFail;
  Outcome writesFail;

  const Outcome& when(Fault fault) const {
    switch (fault) {
      case Fault::vanishes:
        return vanishes;
      case Fault::readsFail:
        return readsFail;
      case Fault::writesFail:
        return writesFail;
    }
    return vanishes;
  }
};

// A fresh program beside a fresh game for every case.
struct Bench {
  Sandbox box;
  GameServer server{box.system, box.program};
  Program& program = box.program;
  platform::FakeSystem& system = box.system;
  tk::HeadlessBackend& toolkit = box.toolkit;
  std::vector<tk::Form*> modals;  // forms shown modally during the case
};

template <typename Outcome>
using Table = std::span<const Stretch<Outcome>>;

template <typename Outcome>
std::vector<SystemCall> callsOf(Table<Outcome> table) {
  std::vector<SystemCall> calls;
  for (const Stretch<Outcome>& stretch : table)
    calls.insert(calls.end(), stretch.count, stretch.call);
  return calls;
}

// The calls as runs of one kind, e.g. "OpenProcess, ReadProcessMemory x44".
std::string runsOf(const std::vector<SystemCall>& calls) {
  std::ostringstream text;
  for (std::size_t i = 0; i < calls.size();) {
    std::size_t run = 1;
    while (i + run < calls.size() && calls[i + run] == calls[i]) ++run;
    text << (i == 0 ? "" : ", ") << calls[i];
    if (run > 1) text << " x" << run;
    i += run;
  }
  return text.str();
}

template <typename Outcome>
const Stretch<Outcome>& stretchOfCall(Table<Outcome> table, int n) {
  for (const Stretch<Outcome>& stretch : table) {
    if (n <= stretch.count) return stretch;
    n -= stretch.count;
  }
  return table.back();
}

template <typename Outcome>
struct Chain {
  const char* name;
  Table<Outcome> table;
  std::function<void(Bench&)> prepare;  // everything before the chain
  std::function<void(Bench&)> run;      // the chain itself
  std::function<void(Bench&, const Outcome&)> check;
};

std::unique_ptr<Bench> freshBench(const std::function<void(Bench&)>& prepare) {
  auto bench = std::make_unique<Bench>();
  Bench& b = *bench;
  // No chain here opens a modal window; one that does is recorded, and the
  // error window is stopped so that the case can go on.
  b.toolkit.onModal = [&b](tk::Form& shown) {
    b.modals.push_back(&shown);
    if (&shown == &b.program.form4) b.program.form4.Command3.click();
  };
  prepare(b);
  return bench;
}

void runGuarded(Bench& bench, const std::function<void(Bench&)>& run) {
  try {
    run(bench);
  } catch (const std::exception& escaped) {
    ADD_FAILURE() << "an exception escaped: " << escaped.what();
  } catch (...) {
    ADD_FAILURE() << "an exception escaped";
  }
}

// Runs the chain once as it is, to hold its calls against the table, then
// once for every call and fault. Returns the number of cases.
template <typename Outcome>
int breakAtEveryCall(const Chain<Outcome>& chain) {
  const std::vector<SystemCall> calls = callsOf(chain.table);
  {
    SCOPED_TRACE(std::string(chain.name) + ", unbroken");
    auto bench = freshBench(chain.prepare);
    bench->system.takeCalls();
    runGuarded(*bench, chain.run);
    EXPECT_EQ(runsOf(bench->system.takeCalls()), runsOf(calls))
        << "the table no longer lists the calls made";
  }
  int cases = 0;
  for (Fault fault : kFaults) {
    for (int n = 1; n <= static_cast<int>(calls.size()); ++n) {
      const Stretch<Outcome>& stretch = stretchOfCall(chain.table, n);
      SCOPED_TRACE(std::string(chain.name) + ", " + nameOf(fault) + std::to_string(n) + " (" +
                   stretch.what + ")");
      auto bench = freshBench(chain.prepare);
      aim(bench->system, fault, n);
      runGuarded(*bench, chain.run);
      chain.check(*bench, stretch.when(fault));
      EXPECT_TRUE(bench->modals.empty()) << "a modal window opened";
      if (bench->program.form3.loaded()) bench->program.form3.Command1.click();  // "Stop"
      EXPECT_EQ(bench->system.openHandleCount(), 0);
      ++cases;
    }
  }
  std::printf("fault injection, %s: %d cases\n", chain.name, cases);
  return cases;
}

// --- how a guard session stands after a run

enum class Session {
  ended,            // over, silently: the guard window gone, the settings back
  guarding,         // guarding goes on
  handedOver,       // a cheater listed and reset waits for his punishment
  serverCheated,    // the host listed; over, with the notice
  kicked,           // a cheater listed, and the server kicked him
  enterInVain,      // a cheater listed; Enter pressed, but the server found no command
  nothingSent,      // a cheater listed; "ERROR", nothing sent (the game not in front, or a
                    // write of the command failed)
  listedThenEnded,  // a cheater listed; the punishment found no game: over, silently
};

const char* nameOf(Session session) {
  switch (session) {
    case Session::ended:
      return "ended";
    case Session::guarding:
      return "guarding";
    case Session::handedOver:
      return "handed over";
    case Session::serverCheated:
      return "server cheated";
    case Session::kicked:
      return "kicked";
    case Session::enterInVain:
      return "Enter in vain";
    case Session::nothingSent:
      return "nothing sent";
    case Session::listedThenEnded:
      return "listed, then ended";
  }
  return "";
}

const tk::MessageBoxCall kServerCheated{"Project Quellmark has stopped because server cheated.",
                                        "Warning"};

Session sessionOf(Bench& bench, int listedBefore) {
  const Form3& guard = bench.program.form3;
  const bool listed = bench.program.form1.List1.listCount() > listedBefore;
  if (!guard.loaded()) {
    if (!bench.toolkit.messageBoxes().empty()) return Session::serverCheated;
    return listed ? Session::listedThenEnded : Session::ended;
  }
  if (guard.handOffPending()) return Session::handedOver;
  if (!listed) return Session::guarding;
  if (!bench.server.carriedOut.empty()) return Session::kicked;
  if (!bench.system.enterPresses().empty()) return Session::enterInVain;
  if (guard.Label2.caption() == kError) return Session::nothingSent;
  return Session::guarding;
}

void expectSession(Bench& bench, Session expected, int listedBefore) {
  const Session seen = sessionOf(bench, listedBefore);
  EXPECT_EQ(nameOf(seen), std::string(nameOf(expected)));
  const Program& program = bench.program;
  const std::vector<tk::MessageBoxCall>& boxes = bench.toolkit.messageBoxes();
  if (expected == Session::serverCheated) {
    EXPECT_EQ(boxes, std::vector<tk::MessageBoxCall>{kServerCheated});
  } else {
    EXPECT_TRUE(boxes.empty()) << boxes.front();
  }
  if (!program.form3.loaded()) {
    EXPECT_TRUE(program.form1.visible());
  }
  // A run finds at most one cheater.
  EXPECT_LE(program.form1.List1.listCount(), listedBefore + 1);
  EXPECT_EQ(bench.system.openHandleCount(), expected == Session::handedOver ? 1 : 0);
}

// What a run leaves, and what the next run of the same routine leaves.
struct Then {
  Session now;
  Session next;
};

constexpr Then kEndsNow{Session::ended, Session::ended};
constexpr Then kGoesOn{Session::guarding, Session::guarding};
constexpr Then kEndsAtTheNextRun{Session::guarding, Session::ended};

// A session started on a server whose host and players hold nothing
// forbidden; the clock stands, so no routine runs until the test runs one.
// "Play Area Guard" and "Block Plasma Shield" are on: a value carried on from
// the read before would catch a player (the header says how).
void startGuarding(Bench& bench, const std::function<void(Form1&)>& settings = nullptr) {
  Form1& form1 = bench.program.form1;
  form1.show();
  bench.server.run();
  bench.server.seat(1, "Host");
  bench.server.seat(2, "Spaz");
  form1.Check21.setValue(1);
  form1.Check4.setValue(1);
  if (settings) settings(form1);
  form1.Command2.click();
  ASSERT_TRUE(bench.program.form3.visible());
  bench.system.takeWriteRecords();
}

Chain<Then> guardChain(const char* name, Table<Then> table,
                       const std::function<void(Bench&)>& prepare,
                       const std::function<void(Bench&)>& run,
                       const std::function<void(Bench&)>& next) {
  return {name, table, prepare, run, [next](Bench& bench, const Then& then) {
            const int listedBefore = 0;
            {
              SCOPED_TRACE("after the run");
              expectSession(bench, then.now, listedBefore);
            }
            if (!bench.program.form3.loaded()) return;
            const int listed = bench.program.form1.List1.listCount();
            runGuarded(bench, next);
            SCOPED_TRACE("after the next run");
            expectSession(bench, then.next, listed);
          }};
}

void scan(Bench& bench) {
  CheatScan(bench.program);
}

void seatJazzOnRowZero(Bench& bench) {
  bench.server.seat(5, "Jazz");
  bench.server.set32(5, player::posY, -1000);
}

// --- Start

struct Started {
  const char* told;  // the message box's text; null: the session starts
  const char* title;
  Session afterFirstRuns;  // the session once the first routines have run
};

constexpr Started kNoGame{"Please run Jazz Jackrabbit 2 first.", "Error!", Session::ended};
constexpr Started kNoServer{"Server not running.", "Error", Session::ended};
constexpr Started kStartsToEnd{nullptr, nullptr, Session::ended};
// Reads keep failing: the scans act on nothing, and guarding goes on.
constexpr Started kStartsToGuard{nullptr, nullptr, Session::guarding};

// A failed read leaves the work value as it was: GameMode unread keeps the
// ServerRunning byte, 1, which is a multiplayer mode.
constexpr Stretch<Started> kStart[] = {
    {FindWindow, 1, "the game's window", kNoGame, kNoServer, kStartsToGuard},
    {WindowProcessId, 1, "its process", kNoServer, kNoServer, kStartsToGuard},
    {OpenProcess, 1, "the open", kNoServer, kNoServer, kStartsToGuard},
    {ReadProcessMemory, 1, "the version signature", kNoServer, kNoServer, kStartsToGuard},
    {ReadProcessMemory, 1, "ServerRunning", kNoServer, kNoServer, kStartsToGuard},
    {ReadProcessMemory, 1, "GameMode", kStartsToEnd, kStartsToGuard, kStartsToGuard},
    // Unread, the shield is none the idle server gave: nothing is cleared.
    {ReadProcessMemory, 1, "the host's shield", kStartsToEnd, kStartsToGuard, kStartsToGuard},
    {CloseHandle, 1, "the close", kStartsToEnd, kStartsToGuard, kStartsToGuard},
    {SessionNotification, 1, "the guard window registered for the session's changes", kStartsToEnd,
     kStartsToGuard, kStartsToGuard},
};

constexpr Stretch<Started> kStartIdle[] = {
    {FindWindow, 1, "the game's window", kNoGame, kNoServer, kStartsToGuard},
    {WindowProcessId, 1, "its process", kNoServer, kNoServer, kStartsToGuard},
    {OpenProcess, 1, "the open", kNoServer, kNoServer, kStartsToGuard},
    {ReadProcessMemory, 1, "the version signature", kNoServer, kNoServer, kStartsToGuard},
    {ReadProcessMemory, 1, "ServerRunning", kNoServer, kNoServer, kStartsToGuard},
    {ReadProcessMemory, 1, "GameMode", kStartsToEnd, kStartsToGuard, kStartsToGuard},
    {WriteProcessMemory, 2, "the host's shield and flight", kStartsToEnd, kStartsToGuard,
     kStartsToGuard},
    {CloseHandle, 1, "the close", kStartsToEnd, kStartsToGuard, kStartsToGuard},
    {SessionNotification, 1, "the guard window registered for the session's changes", kStartsToEnd,
     kStartsToGuard, kStartsToGuard},
};

Chain<Started> startChain(const char* name, Table<Started> table, bool idle) {
  return {
      name, table,
      [idle](Bench& bench) {
        Form1& form1 = bench.program.form1;
        form1.show();
        bench.server.run();
        bench.server.seat(1, "Host");
        form1.Check1.setValue(idle ? 1 : 0);
      },
      [](Bench& bench) { bench.program.form1.Command2.click(); },
      [](Bench& bench, const Started& started) {
        const Program& program = bench.program;
        if (started.told != nullptr) {
          EXPECT_EQ(bench.toolkit.messageBoxes(),
                    (std::vector<tk::MessageBoxCall>{{started.told, started.title}}));
          EXPECT_FALSE(program.form3.loaded());
          EXPECT_TRUE(program.form1.visible());
          EXPECT_TRUE(bench.system.takeWriteRecords().empty());  // a failed check writes nothing
          EXPECT_EQ(bench.system.openHandleCount(), 0);
          return;
        }
        EXPECT_TRUE(bench.toolkit.messageBoxes().empty());
        EXPECT_TRUE(program.form3.visible());
        EXPECT_FALSE(program.form1.visible());
        EXPECT_EQ(bench.system.openHandleCount(), 0);
        // The idle tick at 98 ms, the scans at 150 and 151 ms.
        bench.toolkit.advance(160);
        expectSession(bench, started.afterFirstRuns, 0);
      }};
}

TEST(FaultInjection, Start) {
  breakAtEveryCall(startChain("Start", kStart, false));
  breakAtEveryCall(startChain("Start with Idle server", kStartIdle, true));
}

// --- the scan

// Host, Spaz and Jazz in slots 1, 2 and 5: each occupied slot is read for
// inUse, hearts, shield, weapon, flight and both positions with the level's
// size. Whatever read fails, the run acts on nothing; the next run attaches
// afresh and finds the game gone, or fails its reads again. Jazz stands just
// above the level's top edge, on row 0: with his posY (-1000) taken for the
// level's height, he would be outside it.
constexpr Stretch<Then> kScan[] = {
    {FindWindow, 1, "the game's window", kEndsNow, kGoesOn, kGoesOn},
    {WindowProcessId, 1, "its process", kEndsNow, kGoesOn, kGoesOn},
    {OpenProcess, 1, "the open", kEndsNow, kGoesOn, kGoesOn},
    {ReadProcessMemory, 1, "GameMode", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {ReadProcessMemory, 1, "ServerRunning", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {ReadProcessMemory, 56, "the walk through 32 slots", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {CloseHandle, 1, "the close", kEndsAtTheNextRun, kGoesOn, kGoesOn},
};

TEST(FaultInjection, ScanWithoutACheater) {
  breakAtEveryCall(guardChain(
      "a scan without a cheater", kScan,
      [](Bench& bench) {
        startGuarding(bench);
        seatJazzOnRowZero(bench);
      },
      scan, scan));
}

// A read that fails alone, amid reads that go through, leaves the value of
// the read before: slot 3 is empty, but holds what its last player left (9
// hearts), and the read before its inUse is slot 2's level height, 64. Each
// read of the scan fails in turn; none may catch anyone.
TEST(FaultInjection, AScanWithOneReadFailingAloneActsOnNobody) {
  const auto prepare = [](Bench& bench) {
    startGuarding(bench);
    bench.server.set32(3, player::hearts, 9);
    seatJazzOnRowZero(bench);
  };
  std::vector<SystemCall> calls;
  {
    auto bench = freshBench(prepare);
    bench->system.takeCalls();
    scan(*bench);
    calls = bench->system.takeCalls();
    EXPECT_EQ(bench->program.form1.List1.listCount(), 0);
  }
  int cases = 0;
  for (int n = 1; n <= static_cast<int>(calls.size()); ++n) {
    if (calls[static_cast<std::size_t>(n - 1)] != ReadProcessMemory) continue;
    SCOPED_TRACE("only the read of call " + std::to_string(n) + " fails");
    auto bench = freshBench(prepare);
    platform::FakeSystem& system = bench->system;
    const int failing = system.callsMade() + n;
    system.onCall = [&system, failing](SystemCall) {
      system.faults.readFails = system.callsMade() == failing;
    };
    runGuarded(*bench, scan);
    system.onCall = nullptr;
    system.faults.readFails = false;
    expectSession(*bench, Session::guarding, 0);
    EXPECT_EQ(bench->program.form1.List1.listCount(), 0);
    EXPECT_TRUE(system.takeWriteRecords().empty());
    bench->program.form3.Command1.click();
    ++cases;
  }
  std::printf("fault injection, a scan with one read failing alone: %d cases\n", cases);
}

// Host and Spaz in slots 1 and 2, Jazz with 9 hearts in slot 4; the scan
// hands him over, and the punishment kicks him. The next run is Timer5's scan.
constexpr Then kJazzKicked{Session::kicked, Session::guarding};
constexpr Then kKickedThenEnds{Session::kicked, Session::ended};
constexpr Then kGoneFromThePunishment{Session::listedThenEnded, Session::ended};
constexpr Then kEnterIntoAGoneGame{Session::enterInVain, Session::ended};
// Writes failing before the reset of his hearts: nothing of the reset or the
// command lands, no Enter is pressed, and the next scan catches him again.
constexpr Then kCaughtAgain{Session::nothingSent, Session::handedOver};
// His hearts were reset, but no command reached the chat line, or the chat
// line could not be kept to be put back, and so was not written.
constexpr Then kResetNotKicked{Session::nothingSent, Session::guarding};

constexpr Stretch<Then> kCheater[] = {
    {FindWindow, 1, "the game's window", kEndsNow, kGoesOn, kCaughtAgain},
    {WindowProcessId, 1, "its process", kEndsNow, kGoesOn, kCaughtAgain},
    {OpenProcess, 1, "the open", kEndsNow, kGoesOn, kCaughtAgain},
    {ReadProcessMemory, 1, "GameMode", kEndsAtTheNextRun, kGoesOn, kCaughtAgain},
    {ReadProcessMemory, 22, "ServerRunning and the walk up to his hearts", kEndsAtTheNextRun,
     kGoesOn, kCaughtAgain},
    // He was caught on values read: listed by as much of his name as could be
    // read.
    {ReadProcessMemory, 21, "his name for the list", kGoneFromThePunishment, kResetNotKicked,
     kCaughtAgain},
    {WriteProcessMemory, 1, "the reset of his hearts", kGoneFromThePunishment, kResetNotKicked,
     kCaughtAgain},
    {WriteProcessMemory, 16, "the rest of the reset", kGoneFromThePunishment, kResetNotKicked,
     kResetNotKicked},
    {BringWindowToTop, 1, "the game brought to the top", kGoneFromThePunishment, kResetNotKicked,
     kResetNotKicked},
    // The punishment.
    {FindWindow, 1, "the game's window", kGoneFromThePunishment, kResetNotKicked, kResetNotKicked},
    // The game's window went with the game: none is in front.
    {ForegroundWindow, 1, "the window in front", kGoneFromThePunishment, kResetNotKicked,
     kResetNotKicked},
    // A game gone has no window to be minimized.
    {WindowMinimized, 1, "whether the game is minimized", kGoneFromThePunishment, kResetNotKicked,
     kResetNotKicked},
    {ReadProcessMemory, 2, "the chat line and letcount, kept to be put back",
     kGoneFromThePunishment, kResetNotKicked, kResetNotKicked},
    // A game gone while the command goes in ends the session as a game gone
    // does: the window search after the failed write finds no game. Reads
    // failing from here on leave the line unread just before Enter: nothing
    // is pressed, and the line goes back.
    {WriteProcessMemory, 66, "letcount, the chat line and byte 0", kGoneFromThePunishment,
     kResetNotKicked, kResetNotKicked},
    // Gone after the command is written, the game's window is no longer in
    // front when it is looked at again just before Enter.
    {ScanCode, 1, "the scan code of Enter", kGoneFromThePunishment, kResetNotKicked, kJazzKicked},
    {KeyDown, 5, "Alt, Ctrl, Shift and the Windows keys", kGoneFromThePunishment, kResetNotKicked,
     kJazzKicked},
    {ForegroundWindow, 1, "the window in front just before Enter", kGoneFromThePunishment,
     kResetNotKicked, kJazzKicked},
    {WindowMinimized, 1, "whether the game is minimized just before Enter", kGoneFromThePunishment,
     kResetNotKicked, kJazzKicked},
    // The last look at the line: still just the command.
    {ReadProcessMemory, 2, "the chat line and letcount just before Enter", kGoneFromThePunishment,
     kResetNotKicked, kJazzKicked},
    {SendInput, 1, "Enter", kEnterIntoAGoneGame, kJazzKicked, kJazzKicked},
    {CloseHandle, 1, "the close", kKickedThenEnds, kJazzKicked, kJazzKicked},
};

// The punishment makes its window check beside an idle server too, so the
// chain is the same with "Idle server" ticked.
TEST(FaultInjection, ScanThatHandsACheaterOverAndHisPunishment) {
  for (bool idle : {false, true}) {
    breakAtEveryCall(guardChain(
        idle ? "a scan with a cheater and his punishment, Idle server ticked"
             : "a scan with a cheater, the hand-off and the punishment",
        kCheater,
        [idle](Bench& bench) {
          startGuarding(bench, [idle](Form1& form1) { form1.Check1.setValue(idle ? 1 : 0); });
          bench.server.seat(4, "Jazz");
          bench.server.set32(4, player::hearts, 9);
        },
        [](Bench& bench) {
          CheatScan(bench.program);
          if (bench.program.form3.handOffPending()) Punishment(bench.program);
        },
        scan));
  }
}

// The host with coins while "No Coins" is on. Any value carried on after a
// failed read would count as coins: the host is caught only on values read.
constexpr Then kHostCaught{Session::serverCheated, Session::serverCheated};

constexpr Stretch<Then> kHost[] = {
    {FindWindow, 1, "the game's window", kEndsNow, kGoesOn, kHostCaught},
    {WindowProcessId, 1, "its process", kEndsNow, kGoesOn, kHostCaught},
    {OpenProcess, 1, "the open", kEndsNow, kGoesOn, kHostCaught},
    {ReadProcessMemory, 1, "GameMode", kEndsAtTheNextRun, kGoesOn, kHostCaught},
    {ReadProcessMemory, 4, "ServerRunning, his inUse, hearts and coins", kEndsAtTheNextRun, kGoesOn,
     kHostCaught},
    {ReadProcessMemory, 21, "his name for the list", kHostCaught, kHostCaught, kHostCaught},
    {CloseHandle, 1, "the close", kHostCaught, kHostCaught, kHostCaught},
    {SessionNotification, 1, "the guard window's session notifications given up", kHostCaught,
     kHostCaught, kHostCaught},
    {NotifyIcon, 1, "the tray icon deleted as the guard window closes", kHostCaught, kHostCaught,
     kHostCaught},
    {SetForegroundWindow, 1, "the settings window to the front", kHostCaught, kHostCaught,
     kHostCaught},
    // The game keeps the front, so the settings window flashes.
    {ForegroundWindow, 1, "the window in front", kHostCaught, kHostCaught, kHostCaught},
    {WindowProcessId, 1, "its process", kHostCaught, kHostCaught, kHostCaught},
    {OwnProcessId, 1, "this program's process", kHostCaught, kHostCaught, kHostCaught},
    {FlashWindow, 1, "the settings window flashed", kHostCaught, kHostCaught, kHostCaught},
};

TEST(FaultInjection, ScanThatCatchesTheHost) {
  breakAtEveryCall(guardChain(
      "a scan that catches the host", kHost,
      [](Bench& bench) {
        startGuarding(bench, [](Form1& form1) { form1.Check17.setValue(1); });
        bench.server.set32(1, player::coins, 2);
      },
      scan, scan));
}

// --- the idle server and InstaGib

// Without the game's memory they write in vain, and go on; only the attach
// decides whether the game is there.
constexpr Stretch<Then> kQuellmark[] = {
    {FindWindow, 1, "the game's window", kEndsNow, kGoesOn, kGoesOn},
    {WindowProcessId, 1, "its process", kEndsNow, kGoesOn, kGoesOn},
    {OpenProcess, 1, "the open", kEndsNow, kGoesOn, kGoesOn},
    {WriteProcessMemory, 4, "hearts, character and position", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    // Unread, the flag is the work value's 0, and it is written.
    {ReadProcessMemory, 1, "the idle flag", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {WriteProcessMemory, 1, "the idle flag", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {CloseHandle, 1, "the close", kEndsAtTheNextRun, kGoesOn, kGoesOn},
};

constexpr Stretch<Then> kSnowman[] = {
    {FindWindow, 1, "the game's window", kEndsNow, kGoesOn, kGoesOn},
    {WindowProcessId, 1, "its process", kEndsNow, kGoesOn, kGoesOn},
    {OpenProcess, 1, "the open", kEndsNow, kGoesOn, kGoesOn},
    {WriteProcessMemory, 2, "the freeze byte and hearts", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {CloseHandle, 1, "the close", kEndsAtTheNextRun, kGoesOn, kGoesOn},
};

// The start left the host's flight and shield at 0: both are written, the
// shield drawn at random.
constexpr Stretch<Then> kSpectator[] = {
    {FindWindow, 1, "the game's window", kEndsNow, kGoesOn, kGoesOn},
    {WindowProcessId, 1, "its process", kEndsNow, kGoesOn, kGoesOn},
    {OpenProcess, 1, "the open", kEndsNow, kGoesOn, kGoesOn},
    {ReadProcessMemory, 1, "flight", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {WriteProcessMemory, 3, "flight, hearts and the spectator word", kEndsAtTheNextRun, kGoesOn,
     kGoesOn},
    {ReadProcessMemory, 1, "the shield", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {SeedRandom, 1, "the seed", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {NextRandom, 1, "the draw", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {WriteProcessMemory, 12, "shield, weapon, spectator byte and ammunition", kEndsAtTheNextRun,
     kGoesOn, kGoesOn},
    {CloseHandle, 1, "the close", kEndsAtTheNextRun, kGoesOn, kGoesOn},
};

void idleTick(Bench& bench) {
  HoldIdleServer(bench.program);
}

Chain<Then> idleChain(const char* name, Table<Then> table, int type) {
  return guardChain(
      name, table,
      [type](Bench& bench) {
        startGuarding(bench, [type](Form1& form1) {
          form1.Check1.setValue(1);
          form1.Option2(type).select();
        });
      },
      idleTick, idleTick);
}

TEST(FaultInjection, IdleServerTicks) {
  breakAtEveryCall(idleChain("the idle tick as Quellmark", kQuellmark, 3));
  breakAtEveryCall(idleChain("the idle tick as Snowman", kSnowman, 2));
  breakAtEveryCall(idleChain("the idle tick as Spectator", kSpectator, 1));
}

// Host and Spaz with 3 hearts each in slots 1 and 2: both are written down to
// 1. A read that fails leaves the slot before's value, which may write 1 into
// a slot that held less: harmless, and as the routine does it.
constexpr Stretch<Then> kInstaGib[] = {
    {FindWindow, 1, "the game's window", kEndsNow, kGoesOn, kGoesOn},
    {WindowProcessId, 1, "its process", kEndsNow, kGoesOn, kGoesOn},
    {OpenProcess, 1, "the open", kEndsNow, kGoesOn, kGoesOn},
    {ReadProcessMemory, 1, "the host's hearts", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {WriteProcessMemory, 1, "the host's hearts", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {ReadProcessMemory, 1, "Spaz's hearts", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {WriteProcessMemory, 1, "Spaz's hearts", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {ReadProcessMemory, 30, "the hearts of the empty slots", kEndsAtTheNextRun, kGoesOn, kGoesOn},
    {CloseHandle, 1, "the close", kEndsAtTheNextRun, kGoesOn, kGoesOn},
};

TEST(FaultInjection, InstaGibTick) {
  const auto tick = [](Bench& bench) { ImposeInstaGib(bench.program); };
  breakAtEveryCall(guardChain(
      "the InstaGib tick", kInstaGib,
      [](Bench& bench) { startGuarding(bench, [](Form1& form1) { form1.Check19.setValue(1); }); },
      tick, tick));
}

// --- the version detection

struct Detected {
  int selected;      // the entry of the version list afterwards
  const char* told;  // the message box, titled "Error"; null: none
};

// A game of version "1.24 (TSF)" while the list shows "1.23".
constexpr Detected kNotPresent{0, "Game not present in memory."};
constexpr Detected kUnknown{0, "Unknown version."};
constexpr Detected kFound{1, nullptr};

// A failed open or read leaves the signature at 0: an unknown version.
constexpr Stretch<Detected> kAuto[] = {
    {FindWindow, 1, "the game's window", kNotPresent, kUnknown, kFound},
    {WindowProcessId, 1, "its process", kUnknown, kUnknown, kFound},
    {OpenProcess, 1, "the open", kUnknown, kUnknown, kFound},
    {ReadProcessMemory, 1, "the signature", kUnknown, kUnknown, kFound},
    {CloseHandle, 1, "the close", kFound, kFound, kFound},
};

void expectDetected(Bench& bench, const Detected& detected) {
  EXPECT_EQ(bench.program.form1.Combo1.listIndex(), detected.selected);
  if (detected.told == nullptr) {
    EXPECT_TRUE(bench.toolkit.messageBoxes().empty());
  } else {
    EXPECT_EQ(bench.toolkit.messageBoxes(),
              (std::vector<tk::MessageBoxCall>{{detected.told, "Error"}}));
  }
  EXPECT_TRUE(bench.system.takeWriteRecords().empty());
}

void runGame124(Bench& bench) {
  bench.system.startGame();
  bench.system.poke8(gamelink::kVersionSignature, gamelink::kSignature124);
}

TEST(FaultInjection, Auto) {
  breakAtEveryCall(Chain<Detected>{"Auto", kAuto,
                                   [](Bench& bench) {
                                     bench.program.form1.show();
                                     runGame124(bench);
                                   },
                                   [](Bench& bench) { bench.program.form1.Command5.click(); },
                                   expectDetected});
}

// At start-up only a found version speaks, and it speaks by the list alone.
constexpr Detected kStaysOn123{0, nullptr};

constexpr Stretch<Detected> kLoad[] = {
    {FindWindow, 1, "the game's window", kStaysOn123, kStaysOn123, kFound},
    {WindowProcessId, 1, "its process", kStaysOn123, kStaysOn123, kFound},
    {OpenProcess, 1, "the open", kStaysOn123, kStaysOn123, kFound},
    {ReadProcessMemory, 1, "the signature", kStaysOn123, kStaysOn123, kFound},
    {CloseHandle, 1, "the close", kFound, kFound, kFound},
};

TEST(FaultInjection, StartUpDetection) {
  breakAtEveryCall(Chain<Detected>{"start-up detection", kLoad, runGame124,
                                   [](Bench& bench) { bench.program.form1.show(); },
                                   expectDetected});
}

}  // namespace
}  // namespace quellmark::testing
