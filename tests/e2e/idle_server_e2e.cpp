// The idle server of the real program beside the stand-in game: the host's
// fields held in each type, and put back when the game changes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "gamelink/address_set.h"
#include "tests/e2e/broken_stretch.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"
#include "tests/e2e/standin_log.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
namespace player = gamelink::player;

constexpr std::int32_t kTile = 0x200000;

// A value the host's record (or the game's idle flag) must show, read with
// the given width.
struct HostValue {
  const char* name;
  gamelink::Address address;
  int width;
  std::int32_t value;
};

std::int32_t readValue(const GameMemory& memory, const HostValue& wanted) {
  return wanted.width == 1 ? memory.read8(wanted.address) : memory.read32(wanted.address);
}

// The values that differ from what is wanted, one line each; empty when all hold.
std::string mismatches(const GameMemory& memory, const std::vector<HostValue>& wanted) {
  std::ostringstream out;
  for (const HostValue& v : wanted) {
    const std::int32_t seen = readValue(memory, v);
    if (seen != v.value) out << v.name << " is " << seen << ", not " << v.value << "\n";
  }
  return out.str();
}

bool holdsWithin(const GameMemory& memory, const std::vector<HostValue>& wanted,
                 milliseconds time) {
  return waitUntil([&] { return mismatches(memory, wanted).empty(); }, time);
}

gamelink::Address host(const gamelink::AddressSet& set, const gamelink::Field& field) {
  return gamelink::slotAddress(set, 1, field);
}

// The host starts on tile 5, 5 with 5 hearts; the hearts' fourth byte, which
// the scan never reads, shows that a 1-byte write leaves the upper bytes.
const char* const kHostScenario =
    " --player 1 Host --player 2 Guest --set 1 hearts 0x01000002 --set 1 weapon 3"
    " --set 1 ammo0 20 --set 1 ammo2 30 --set 1 ammo8 40";

std::vector<HostValue> quellmarkHeld(const gamelink::AddressSet& s) {
  return {{"hearts, low byte", host(s, player::hearts), 1, 3},
          {"hearts", host(s, player::hearts), 4, 0x01000003},
          {"character", host(s, player::character), 1, 8},
          {"posX", host(s, player::posX), 4, -kTile},
          {"posY", host(s, player::posY), 4, -kTile},
          {"idleGlobalFlag", s.idleGlobalFlag, 1, 1}};
}

std::vector<HostValue> snowmanHeld(const gamelink::AddressSet& s) {
  return {{"freezeByte", host(s, player::freezeByte), 1, 200},
          {"hearts", host(s, player::hearts), 4, 0x01000005},
          {"posX", host(s, player::posX), 4, 5 * kTile},
          {"posY", host(s, player::posY), 4, 5 * kTile},
          {"idleGlobalFlag", s.idleGlobalFlag, 1, 0}};
}

std::vector<HostValue> spectatorHeld(const gamelink::AddressSet& s) {
  std::vector<HostValue> held = {{"flyMode", host(s, player::flyMode), 4, -1},
                                 {"hearts", host(s, player::hearts), 4, 0x01000005},
                                 {"spectatorWord", host(s, player::spectatorWord), 4, 670},
                                 {"weapon", host(s, player::weapon), 4, 0},
                                 {"spectatorByte", host(s, player::spectatorByte), 1, 200},
                                 {"idleGlobalFlag", s.idleGlobalFlag, 1, 0}};
  static const char* const kAmmo[] = {"ammo0", "ammo1", "ammo2", "ammo3", "ammo4",
                                      "ammo5", "ammo6", "ammo7", "ammo8"};
  for (int entry = 0; entry < gamelink::kAmmoEntries; ++entry) {
    held.push_back({kAmmo[entry], gamelink::ammoAddress(s, 1, entry), 4, 0});
  }
  return held;
}

struct TypeCase {
  const char* type;
  const char* version;
  std::vector<HostValue> (*held)(const gamelink::AddressSet&);
  // What the game does to the host meanwhile, undone by the next ticks.
  std::vector<HostValue> (*drift)(const gamelink::AddressSet&);
};

class IdleServerE2E : public QuellmarkSession {};

TEST_F(IdleServerE2E, EachTypeHoldsTheHostAndPutsBackWhatTheGameChanges) {
  const TypeCase cases[] = {
      {"Quellmark", "1.23", quellmarkHeld,
       [](const gamelink::AddressSet& s) {
         return std::vector<HostValue>{{"posX", host(s, player::posX), 4, 12 * kTile},
                                       {"character", host(s, player::character), 4, 54},
                                       {"hearts", host(s, player::hearts), 4, 0x01000001}};
       }},
      {"Snowman", "1.24", snowmanHeld,
       [](const gamelink::AddressSet& s) {
         return std::vector<HostValue>{{"freezeByte", host(s, player::freezeByte), 1, 0},
                                       {"hearts", host(s, player::hearts), 4, 0x01000002}};
       }},
      {"Spectator", "1.23", spectatorHeld,
       [](const gamelink::AddressSet& s) {
         return std::vector<HostValue>{{"flyMode", host(s, player::flyMode), 4, 0},
                                       {"weapon", host(s, player::weapon), 4, 2},
                                       {"ammo1", gamelink::ammoAddress(s, 1, 1), 4, 25},
                                       {"spectatorByte", host(s, player::spectatorByte), 1, 0}};
       }},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.type);
    const gamelink::AddressSet& set =
        gamelink::addressSet(std::string(c.version) == "1.23" ? 0 : 1);
    startGame(std::string("--version ") + c.version + kHostScenario);
    GameMemory memory(game.id());
    HWND settings = startTool();
    chooseIdleServer(settings, c.type);
    HWND guard = startGuarding(settings);
    ASSERT_NE(guard, nullptr);
    const std::vector<HostValue> held = c.held(set);
    EXPECT_TRUE(holdsWithin(memory, held, milliseconds(1000))) << mismatches(memory, held);
    for (const HostValue& change : c.drift(set)) {
      if (change.width == 1) {
        memory.write8(change.address, static_cast<std::uint8_t>(change.value));
      } else {
        memory.write32(change.address, change.value);
      }
    }
    // Two ticks of 98 ms and a little.
    EXPECT_TRUE(holdsWithin(memory, held, milliseconds(400))) << mismatches(memory, held);
    settle(milliseconds(300));  // the stand-in redraws its table
    screenshot(std::string("idle_server_") + c.type);
    pressKey(guard, VK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
    tool.kill();
    game.kill();
  }
}

// The fields each type sets that the game's drift takes back: idle flag,
// flight, shield, hearts, position, weapon, ammunition and the type's own bytes.
std::vector<HostValue> driftedFields(const char* type, const gamelink::AddressSet& s) {
  const std::string t = type;
  if (t == "Quellmark") {
    return {{"hearts", host(s, player::hearts), 1, 3},
            {"character", host(s, player::character), 1, 8},
            {"posX", host(s, player::posX), 4, -kTile},
            {"posY", host(s, player::posY), 4, -kTile},
            {"idleGlobalFlag", s.idleGlobalFlag, 1, 1}};
  }
  if (t == "Snowman") {
    return {{"freezeByte", host(s, player::freezeByte), 1, 200},
            {"hearts", host(s, player::hearts), 1, 5}};
  }
  std::vector<HostValue> held = spectatorHeld(s);
  held.erase(held.begin() + 1);  // the hearts' upper bytes are the game's after a drift
  held.push_back({"hearts, low byte", host(s, player::hearts), 1, 5});
  return held;
}

TEST_F(IdleServerE2E, HostFieldsTheGameDriftsArePutBackWithinTwoTicks) {
  for (const char* type : {"Quellmark", "Snowman", "Spectator"}) {
    SCOPED_TRACE(type);
    const std::string log = freshLogPath(std::string("idle_drift_") + type + ".log");
    // Every 300 ms the host's idle fields go back to the game's own values.
    startGame("--log \"" + log + "\" --version 1.23 --players 2 --drift 300");
    GameMemory memory(game.id());
    HWND settings = startTool();
    chooseIdleServer(settings, type);
    HWND guard = startGuarding(settings);
    ASSERT_NE(guard, nullptr);
    const std::vector<HostValue> held = driftedFields(type, gamelink::kVersion123);
    const gamelink::Address shield = host(gamelink::kVersion123, player::shield);
    const auto holds = [&] {
      const std::int32_t s = memory.read32(shield);
      const bool shieldHolds = std::string(type) != "Spectator" || (s >= 5 && s <= 7);
      return shieldHolds && mismatches(memory, held).empty();
    };
    ASSERT_TRUE(waitUntil(holds)) << mismatches(memory, held);
    const std::size_t driftsBefore = eventsOfKind(readStandinLog(log), "drift").size();
    const auto drifts = [&] {
      return eventsOfKind(readStandinLog(log), "drift").size() - driftsBefore;
    };
    // Watched until the game has drifted five times: on a busy machine its
    // beat may come late.
    BrokenStretches drifted;
    for (int watch = 0; watch < 8 && drifts() < 5; ++watch) {
      const BrokenStretches seen = watchBrokenStretches(holds, milliseconds(2000));
      drifted.count += seen.count;
      drifted.longest = std::max(drifted.longest, seen.longest);
    }
    EXPECT_GE(drifts(), 5u);
    EXPECT_GE(drifted.count, 5);
    EXPECT_LE(drifted.longest.count(), 2 * 98 + 150);
    EXPECT_TRUE(IsWindow(guard));
    pressKey(guard, VK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
    tool.kill();
    game.kill();
  }
}

TEST_F(IdleServerE2E, TheSpectatorKeepsAShieldOfFiveSixOrSeven) {
  startGame(std::string("--version 1.23") + kHostScenario + " --set 1 shield 2");
  GameMemory memory(game.id());
  HWND settings = startTool();
  chooseIdleServer(settings, "Spectator");
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  const gamelink::Address shield = host(gamelink::kVersion123, player::shield);
  const auto spectatorShield = [&] {
    const std::int32_t value = memory.read32(shield);
    return value >= 5 && value <= 7;
  };
  EXPECT_TRUE(waitUntil(spectatorShield, milliseconds(1000))) << memory.read32(shield);
  // One the game gives stays as it is; one it takes away comes back.
  memory.write32(shield, 7);
  settle(milliseconds(300));
  EXPECT_EQ(memory.read32(shield), 7);
  memory.write32(shield, 1);
  EXPECT_TRUE(waitUntil(spectatorShield, milliseconds(400))) << memory.read32(shield);
  pressKey(guard, VK_ESCAPE);
}

// The Spectator's shield and flight stay in the game after Stop; the next
// session without "Idle server" starts the host without them, and guards on.
TEST_F(IdleServerE2E, ASessionAfterTheSpectatorDoesNotTakeTheHostForACheater) {
  startGame("--version 1.23 --player 1 Host --player 2 Guest");
  GameMemory memory(game.id());
  HWND settings = startTool();
  chooseFastestScan(settings);
  chooseIdleServer(settings, "Spectator");
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  const gamelink::Address shield = host(gamelink::kVersion123, player::shield);
  const gamelink::Address fly = host(gamelink::kVersion123, player::flyMode);
  ASSERT_TRUE(waitUntil([&] {
    const std::int32_t value = memory.read32(shield);
    return value >= 5 && value <= 7 && memory.read32(fly) == -1;
  }));
  pressKey(guard, VK_ESCAPE);
  ASSERT_TRUE(waitUntil([&] { return isVisible(settings); }));
  click(checkBox(settings, "Idle server"));  // its page still shows
  settle(milliseconds(100));
  guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  settle(milliseconds(500));  // five scans of the host
  EXPECT_TRUE(IsWindow(guard));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
  EXPECT_EQ(memory.read32(shield), 0);
  EXPECT_EQ(memory.read32(fly), 0);
  pressKey(guard, VK_ESCAPE);
}

TEST_F(IdleServerE2E, ClosingTheGameEndsAnIdleSessionSilently) {
  startGame("--version 1.23 --player 1 Host");
  HWND settings = startTool();
  chooseIdleServer(settings, "Snowman");
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  settle(milliseconds(300));
  PostMessageA(windowOfProcess(game.id(), "DDWndClass"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(game.waitForExit(milliseconds(5000)));
  // The next tick of 98 ms ends the session; the scan runs only every 5 s.
  // Half of that allowed, for a loaded machine.
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }, milliseconds(2500)));
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }, milliseconds(2500)));
  settle(milliseconds(300));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
}

TEST_F(IdleServerE2E, WithEveryRuleOnTheHostAsBirdOrSpectatorIsNoCheater) {
  for (const char* type : {"Quellmark", "Spectator"}) {
    SCOPED_TRACE(type);
    // A guest with coins shows that the rules are at work meanwhile.
    startGame("--version 1.23 --player 1 Host --player 2 Guest --set 2 coins 3");
    GameMemory memory(game.id());
    HWND settings = startTool();
    chooseFastestScan(settings);
    EXPECT_TRUE(tickEveryRule(settings));
    chooseIdleServer(settings, type);
    HWND guard = startGuarding(settings);
    ASSERT_NE(guard, nullptr);
    const gamelink::Address guestInUse =
        gamelink::slotAddress(gamelink::kVersion123, 2, player::inUse);
    EXPECT_TRUE(waitUntil([&] { return memory.read32(guestInUse) == 0; }));
    // Twenty scans of the host in its idle state.
    settle(milliseconds(2000));
    EXPECT_TRUE(IsWindow(guard));
    EXPECT_EQ(guardStatus(guard), "ON GUARD");
    EXPECT_FALSE(messageBoxOpen(tool.id()));
    EXPECT_EQ(memory.read32(gamelink::slotAddress(gamelink::kVersion123, 1, player::inUse)), 1);
    pressKey(guard, VK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return isVisible(settings); }));
    click(child(settings, "Button", "Cheater list"));
    settle(milliseconds(200));
    EXPECT_EQ(listItems(nthChild(settings, "ListBox", 0)), std::vector<std::string>{"Guest"});
    tool.kill();
    game.kill();
  }
}

TEST_F(IdleServerE2E, ASnowmanGivenAShieldByTheGameStopsTheSessionAsACheatingHost) {
  startGame("--version 1.23 --player 1 Host --player 2 Guest");
  GameMemory memory(game.id());
  HWND settings = startTool();
  chooseFastestScan(settings);
  EXPECT_TRUE(tickEveryRule(settings));
  chooseIdleServer(settings, "Snowman");
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  memory.write32(gamelink::slotAddress(gamelink::kVersion123, 1, player::shield), 6);
  OpenBox box = waitForMessageBox(tool.id());
  EXPECT_EQ(box.text, "Project Quellmark has stopped because server cheated.");
  EXPECT_EQ(box.title, "Warning");
  EXPECT_FALSE(IsWindow(guard));
  answer(box);
  EXPECT_TRUE(waitUntil([&] { return !messageBoxOpen(tool.id()); }));
  EXPECT_EQ(listItems(nthChild(settings, "ListBox", 0)), std::vector<std::string>{"Host"});
}

}  // namespace
}  // namespace e2e
