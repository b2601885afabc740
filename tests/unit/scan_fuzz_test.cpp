// Scans of random game memory with random settings, each held against a plain
// reading of the cheat rules written out again below, as the rules read in
// words: which slot is caught with which code, the name listed, every read
// made, every write and its width, and the overflow of the play-area test
// where the level size is the largest 32-bit number. One in four of the
// cheaters handed over is punished too, and the punishment's writes are held
// against its own list.
//
// The seed is printed; QUELLMARK_FUZZ_SEED=<seed> replays its runs, and
// QUELLMARK_FUZZ_RUNS=<count> sets how many are made (100000 by default).
// One program serves all runs, as one serves a long session: each run draws
// its settings and the game afresh, and a session the scan ended is loaded
// again for the next run.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "guard/cheat_rules.h"
#include "guard/cheat_scan.h"
#include "guard/punishment.h"
#include "tests/unit/server_fixture.h"

namespace quellmark::testing {
namespace {

using gamelink::Address;
using gamelink::AddressSet;
using platform::FakeRead;
using platform::FakeWrite;

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();

// --- the settings of one run

constexpr int kSpectator = 1;

struct Settings {
  int version = 0;
  int action = 0;  // 0 kick, 1 ban
  bool idle = false;
  int idleType = 3;  // 1 Spectator, 2 Snowman, 3 Quellmark
  bool noCoins = false, noFood = false;
  bool blockFire = false, blockWater = false, blockPlasma = false;
  std::array<bool, 9> noWeapon{};  // by weapon number, 1 to 8
  bool noWeirdChars = false, noBirds = false, noAirboards = false, noFlyCarrots = false;
  bool playAreaGuard = false, longNames = false;
  bool instaGib = false, safeMode = false;
};

void apply(const Settings& s, Form1& form1) {
  const auto tick = [](tk::CheckBox& box, bool on) { box.setValue(on ? 1 : 0); };
  form1.Combo1.setListIndex(s.version);
  form1.Combo3.setListIndex(s.action);
  tick(form1.Check1, s.idle);
  form1.Option2(s.idleType).select();
  tick(form1.Check17, s.noCoins);
  tick(form1.Check16, s.noFood);
  tick(form1.Check2, s.blockFire);
  tick(form1.Check3, s.blockWater);
  tick(form1.Check4, s.blockPlasma);
  tk::CheckBox* weapons[] = {nullptr,        &form1.Check5,  &form1.Check6,
                             &form1.Check7,  &form1.Check8,  &form1.Check9,
                             &form1.Check10, &form1.Check11, &form1.Check12};
  for (int weapon = 1; weapon <= 8; ++weapon) tick(*weapons[weapon], s.noWeapon[weapon]);
  tick(form1.Check20, s.noWeirdChars);
  // "No Fly Carrots" can be ticked only while "No Bird Morphs" is.
  tick(form1.Check15, s.noBirds);
  tick(form1.Check14, s.noFlyCarrots);
  tick(form1.Check13, s.noAirboards);
  tick(form1.Check21, s.playAreaGuard);
  tick(form1.Check18, s.longNames);
  tick(form1.Check19, s.instaGib);
  tick(form1.Check22, s.safeMode);
}

// --- random numbers as a player's fields hold them

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}

  bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
  std::int32_t between(std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(engine_);
  }
  template <typename T, std::size_t n>
  T oneOf(const std::array<T, n>& values) {
    return values[static_cast<std::size_t>(between(0, static_cast<std::int32_t>(n) - 1))];
  }
  // A small number, one at an edge of the rules or of 32 bits, or any
  // number at all.
  std::int32_t odd() {
    static constexpr std::array<std::int32_t, 20> kEdges = {
        kLeast,    kLeast + 1, kMost,    kMost - 1, 50,         51,         1615,
        1616,      1617,       1648,     1649,      0x7F000005, -0x1000000, 0xFFFFFF,
        0x1000000, 0x100000,   0x100001, 0x200000,  -0x500000,  -0x500001};
    switch (between(0, 2)) {
      case 0:
        return between(-3, 12);
      case 1:
        return oneOf(kEdges);
      default:
        return between(kLeast, kMost);
    }
  }
  // Mostly a usual value, sometimes an odd one.
  std::int32_t usually(std::int32_t low, std::int32_t high, double oddness = 0.2) {
    return chance(oddness) ? odd() : between(low, high);
  }
  std::uint8_t byte() { return static_cast<std::uint8_t>(between(0, 255)); }

 private:
  std::mt19937_64 engine_;
};

Settings randomSettings(Dice& dice) {
  Settings s;
  s.version = dice.between(0, 1);
  s.action = dice.between(0, 1);
  s.idle = dice.chance(0.4);
  s.idleType = dice.between(1, 3);
  s.noCoins = dice.chance(0.5);
  s.noFood = dice.chance(0.5);
  s.blockFire = dice.chance(0.5);
  s.blockWater = dice.chance(0.5);
  s.blockPlasma = dice.chance(0.5);
  for (int weapon = 1; weapon <= 8; ++weapon) s.noWeapon[weapon] = dice.chance(0.5);
  s.noWeirdChars = dice.chance(0.5);
  s.noBirds = dice.chance(0.5);
  s.noFlyCarrots = s.noBirds && dice.chance(0.6);
  s.noAirboards = dice.chance(0.5);
  s.playAreaGuard = dice.chance(0.5);
  s.longNames = dice.chance(0.5);
  s.instaGib = dice.chance(0.3);
  s.safeMode = dice.chance(0.3);
  return s;
}

// --- random game memory

struct Game {
  const AddressSet* set = nullptr;
  Address at(int slot, const gamelink::Field& field) const {
    return gamelink::slotAddress(*set, slot, field);
  }
};

std::vector<std::uint8_t> randomName(Dice& dice) {
  std::vector<std::uint8_t> name(gamelink::kNameBytes, 0);
  const int length = dice.chance(0.5) ? dice.between(0, 4) : dice.between(0, 21);
  for (int k = 0; k < length; ++k) {
    const int kind = dice.between(0, 9);
    if (kind < 4) {
      name[k] = static_cast<std::uint8_t>(dice.between('a', 'z'));
    } else if (kind < 6) {
      name[k] = 0xA7;  // the formatting characters
    } else if (kind < 8) {
      name[k] = 0x7C;
    } else if (kind < 9) {
      name[k] = 0;  // a zero inside the name
    } else {
      name[k] = dice.byte();
    }
  }
  return name;
}

std::vector<std::uint8_t> usualName(Dice& dice) {
  std::vector<std::uint8_t> name(gamelink::kNameBytes, 0);
  const int length = dice.between(4, 12);
  for (int k = 0; k < length; ++k) name[k] = static_cast<std::uint8_t>(dice.between('a', 'z'));
  return name;
}

// A position on or beside an edge of the play area (tiles -2 to the level's
// size + 1), on or beside the half tile where the rounding turns.
std::int32_t besideTheEdge(Dice& dice, std::int32_t levelSize) {
  constexpr std::int64_t kTile = 0x200000;
  const std::array<std::int64_t, 4> tiles = {-3, -2, std::int64_t{levelSize} + 1,
                                             std::int64_t{levelSize} + 2};
  constexpr std::array<std::int64_t, 5> kNudges = {-0x100001, -0x100000, 0, 0x100000, 0x100001};
  const std::int64_t position = dice.oneOf(tiles) * kTile + dice.oneOf(kNudges);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, kLeast, kMost));
}

// A player who breaks no rule whatever the settings, or, now and then, one
// whose every field may be anything.
void seatRandomPlayer(platform::FakeSystem& system, const Game& game, int slot, Dice& dice) {
  namespace player = gamelink::player;
  const bool wild = dice.chance(0.25);
  // Each field of a wild player is odd about one time in three.
  const auto odd = [&] { return wild && dice.chance(0.35); };
  const auto put = [&](const gamelink::Field& field, std::int32_t value) {
    system.poke32(game.at(slot, field), value);
  };
  constexpr std::array<std::int32_t, 7> kUsualCharacters = {46, 47, 54, 55, 61, 85, 89};
  constexpr std::array<std::int32_t, 8> kCharacters = {8, 46, 47, 54, 55, 61, 85, 89};
  constexpr std::int32_t kTile = 0x200000;
  put(player::hearts, odd() ? dice.odd() : dice.between(0, 5));
  put(player::coins, odd() ? dice.odd() : dice.between(-3, 0));
  put(player::food, odd() ? dice.odd() : dice.between(-3, 0));
  put(player::shield, odd() ? dice.usually(-1, 8, 0.4) : 0);
  put(player::weapon, odd() ? dice.usually(-1, 10, 0.3) : 0);
  std::vector<std::uint8_t> ammo;
  ammo.reserve(4 * gamelink::kAmmoEntries);
  for (int entry = 0; entry < gamelink::kAmmoEntries; ++entry) {
    const std::int32_t most = entry == 4 ? 1700 : 55;  // the Toaster counts in 32ths
    const auto rounds = static_cast<std::uint32_t>(dice.usually(0, most));
    for (int shift = 0; shift < 32; shift += 8) {
      ammo.push_back(static_cast<std::uint8_t>(rounds >> shift));
    }
  }
  system.poke(platform::FakeSystem::kGameProcessId, game.at(slot, player::ammo), ammo);
  put(player::character, odd() ? (dice.chance(0.5) ? dice.oneOf(kCharacters) : dice.odd())
                               : dice.oneOf(kUsualCharacters));
  put(player::flyMode, odd() ? dice.usually(-2, 2, 0.4) : 0);
  const auto position = [&](Address levelSize) {
    if (!odd()) return dice.between(0, 20 * kTile);
    return dice.chance(0.5) ? besideTheEdge(dice, system.peek32(levelSize)) : dice.odd();
  };
  put(player::posX, position(game.set->levelWidth));
  put(player::posY, position(game.set->levelHeight));
  system.poke(platform::FakeSystem::kGameProcessId, game.at(slot, player::name),
              odd() ? randomName(dice) : usualName(dice));
}

// New globals every run, and a new draw for about one slot in five: the
// others keep what an earlier run drew or the scan's reset left.
void randomGame(platform::FakeSystem& system, const Game& game, Dice& dice) {
  const AddressSet& set = *game.set;
  system.poke32(set.gameMode, dice.chance(0.95) ? dice.between(1, 5) : dice.odd());
  system.poke8(set.serverRunning, dice.chance(0.96) ? dice.byte() : std::uint8_t{0});
  const auto levelSize = [&] {
    if (dice.chance(0.1)) return kMost;
    return dice.chance(0.85) ? dice.between(20, 300) : dice.odd();
  };
  system.poke32(set.levelWidth, levelSize());
  system.poke32(set.levelHeight, levelSize());
  for (int slot = 1; slot <= gamelink::kSlotCount; ++slot) {
    if (!dice.chance(0.2)) continue;
    const std::int32_t inUse = dice.chance(0.45) ? 0 : dice.chance(0.7) ? 1 : dice.odd();
    system.poke32(game.at(slot, gamelink::player::inUse), inUse);
    if (inUse != 0) seatRandomPlayer(system, game, slot, dice);
  }
}

// --- the rules, read plainly

// Rounds a / b to the nearest whole number, halves to the even one; b > 0.
std::int64_t roundedQuotient(std::int64_t a, std::int64_t b) {
  std::int64_t quotient = a / b;
  std::int64_t rest = a % b;
  if (rest < 0) {  // towards minus infinity, so that 0 <= rest < b
    quotient -= 1;
    rest += b;
  }
  if (2 * rest > b || (2 * rest == b && quotient % 2 != 0)) quotient += 1;
  return quotient;
}

constexpr int kOverflow = -1;

struct Verdict {
  enum Kind { nobody, cheater, sessionEnds, overflow } kind = nobody;
  int slot = 0;
  int code = 0;
  Address overflowAdres = 0;  // the position read last before the overflow
  std::vector<FakeRead> reads;
};

class PlainReading {
 public:
  PlainReading(const platform::FakeSystem& system, const Game& game, const Settings& settings)
      : system_(system), game_(game), s_(settings) {
    verdict_.reads.reserve(256);
  }

  Verdict judge() {
    const AddressSet& set = *game_.set;
    const std::int32_t mode = read(set.gameMode, 4);
    if (mode < 1 || mode > 5) return ends();
    if (read(set.serverRunning, 1) == 0) return ends();
    for (int slot = 1; slot <= gamelink::kSlotCount; ++slot) {
      if (read(game_.at(slot, gamelink::player::inUse), 4) == 0) continue;
      const int code = firstBrokenRule(slot);
      if (code == kOverflow) {
        verdict_.kind = Verdict::overflow;
        verdict_.slot = slot;
        return verdict_;
      }
      if (code != 0) {
        // The name for the list: all 21 bytes.
        for (int k = 0; k < gamelink::kNameBytes; ++k) {
          read(game_.at(slot, gamelink::player::name) + static_cast<Address>(k), 1);
        }
        verdict_.kind = Verdict::cheater;
        verdict_.slot = slot;
        verdict_.code = code;
        return verdict_;
      }
    }
    return verdict_;
  }

 private:
  Verdict ends() {
    verdict_.kind = Verdict::sessionEnds;
    return verdict_;
  }

  // Little-endian, narrower reads without a sign.
  std::int32_t read(Address address, int bytes) {
    verdict_.reads.push_back({address, static_cast<std::size_t>(bytes)});
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
      value = (value << 8) | system_.peek8(address + static_cast<Address>(i));
    }
    return static_cast<std::int32_t>(value);
  }
  std::int32_t field(int slot, const gamelink::Field& f) { return read(game_.at(slot, f), 4); }

  // The tile of a position, or kOverflow when the level's size + 1 does not
  // fit in 32 bits: outside when above the size + 1 or below -2. The size + 1
  // is worked out for the host too, before the host is spared.
  int outside(std::int32_t position, std::int32_t levelSize) {
    if (std::int64_t{levelSize} + 1 > kMost) return kOverflow;
    const std::int64_t tile = roundedQuotient(position, 0x200000);
    return tile > std::int64_t{levelSize} + 1 || tile < -2 ? 1 : 0;
  }

  int firstBrokenRule(int slot) {
    namespace player = gamelink::player;
    const bool host = slot == 1;
    const bool spectatorHost = s_.idle && s_.idleType == kSpectator && host;

    if (read(game_.at(slot, player::hearts), 3) > 5) return 1;
    if (s_.noCoins && field(slot, player::coins) > 0) return 2;
    if (s_.noFood && field(slot, player::food) > 0) return 3;

    const std::int32_t shield = field(slot, player::shield);
    if (s_.blockFire && shield == 1) return 4;
    if (s_.blockWater && shield == 2) return 5;
    if (s_.blockPlasma && shield == 3) return 6;
    if ((shield < 0 || shield > 3) && !spectatorHost) return 7;

    const std::int32_t weapon = field(slot, player::weapon);
    for (int gun = 1; gun <= 8; ++gun) {
      if (s_.noWeapon[gun] && weapon == gun) return 7 + gun;  // codes 8 to 15
    }
    if (weapon < 0 || weapon > 8) return 16;
    if (weapon >= 1) {
      std::int64_t rounds = read(gamelink::ammoAddress(*game_.set, slot, weapon - 1), 4);
      if (weapon == 5) rounds = roundedQuotient(rounds, 32);
      if (rounds > 50) return 17;
    }

    if (s_.noWeirdChars || s_.noBirds) {
      const std::int32_t character = field(slot, player::character);
      const bool known = character == 8 || character == 46 || character == 47 || character == 54 ||
                         character == 55 || character == 61 || character == 85 || character == 89;
      if (s_.noWeirdChars && !known) return 21;
      if (s_.noBirds && s_.idle && character == 8 && !host) return 22;
      if (s_.noBirds && !s_.idle && character == 8) return 23;
    }

    const std::int32_t flight = field(slot, player::flyMode);
    if (s_.noAirboards && flight < 0 && !spectatorHost) return 18;
    if (s_.noFlyCarrots && s_.idle && flight == 1 && !host) return 19;
    if (s_.noFlyCarrots && !s_.idle && flight == 1) return 20;

    if (s_.playAreaGuard) {
      const std::int32_t x = field(slot, player::posX);
      const int outX = outside(x, read(game_.set->levelWidth, 4));
      if (outX == kOverflow) return overflowAfter(game_.at(slot, player::posX));
      if (s_.idle && outX == 1 && !host) return 24;
      if (!s_.idle && outX == 1) return 25;
      const std::int32_t y = field(slot, player::posY);
      const int outY = outside(y, read(game_.set->levelHeight, 4));
      if (outY == kOverflow) return overflowAfter(game_.at(slot, player::posY));
      if (s_.idle && outY == 1 && !host) return 26;
      if (!s_.idle && outY == 1) return 27;
    }

    if (s_.longNames) {
      // Up to the first zero byte, 20 bytes at most.
      std::string name;
      for (int k = 0; k < 20; ++k) {
        const std::int32_t byte = read(game_.at(slot, player::name) + static_cast<Address>(k), 1);
        if (byte == 0) break;
        name += static_cast<char>(byte);
      }
      if (name.size() == 1 || name.size() == 2) return 28;
      const bool formatting = std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<std::uint8_t>(c) == 0xA7 || c == '|';
      });
      if (name.size() == 3 && formatting) return 29;
    }
    return 0;
  }

  int overflowAfter(Address position) {
    verdict_.overflowAdres = position;
    return kOverflow;
  }

  const platform::FakeSystem& system_;
  const Game& game_;
  const Settings& s_;
  Verdict verdict_;
};

// The 21 name bytes, the zero bytes left out.
std::string listedName(const platform::FakeSystem& system, const Game& game, int slot) {
  std::string name;
  for (std::uint8_t byte : system.peek(game.at(slot, gamelink::player::name), 21)) {
    if (byte != 0) name += static_cast<char>(byte);
  }
  return name.empty() ? "<failed to add>" : name;
}

// The reset of a caught player, each write four bytes wide, in its order.
std::vector<FakeWrite> resetOf(const Game& game, int slot, int version) {
  namespace player = gamelink::player;
  const auto four = [](std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return std::vector<std::uint8_t>{
        static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
        static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  };
  std::vector<FakeWrite> writes = {{game.at(slot, player::hearts), four(3)},
                                   {game.at(slot, player::coins), four(0)},
                                   {game.at(slot, player::food), four(0)},
                                   {game.at(slot, player::shield), four(0)}};
  for (int entry = 0; entry < 8; ++entry) {
    writes.push_back({gamelink::ammoAddress(*game.set, slot, entry), four(0)});
  }
  writes.push_back({game.at(slot, player::weapon), four(0)});
  writes.push_back({game.at(slot, player::flyMode), four(0)});
  writes.push_back({game.at(slot, player::character), four(version == 0 ? 54 : 55)});
  writes.push_back({game.at(slot, player::posX), four(0x200000)});
  writes.push_back({game.at(slot, player::posY), four(0x200000)});
  return writes;
}

// The punishment writes letcount, two bytes, and bytes 0 to 58 of the chat
// line, one at a time, and puts the host's whole line back at once.
bool inPunishmentsWriteSet(const AddressSet& set, const FakeWrite& write) {
  if (write.address == set.letcount) return write.bytes.size() == 2;
  if (write.address == set.chatBuffer && write.bytes.size() == gamelink::kChatLineBytes)
    return true;
  return write.address >= set.chatBuffer && write.address <= set.chatBuffer + 58 &&
         write.bytes.size() == 1;
}

std::uint64_t fromEnvironment(const char* name, std::uint64_t otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return otherwise;
  return std::strtoull(text, nullptr, 10);
}

// --- the runs

class ScanFuzz {
 public:
  ScanFuzz() {
    program.form1.show();
    window = system.startGame();
    // A game takes its chat line at Enter and empties it, so that no kick's
    // command is left for the next run to find there as the host's line.
    system.onEnter = [this](platform::Handle) {
      for (int version : {0, 1}) {
        system.poke(platform::FakeSystem::kGameProcessId, gamelink::addressSet(version).chatBuffer,
                    std::vector<std::uint8_t>(gamelink::kChatLineBytes, 0));
      }
    };
    toolkit.onModal = [this](tk::Form& shown) {
      modals.push_back(&shown);
      if (&shown == &program.form4) {
        errorLine = program.form4.Text1.text();
        program.form4.Command3.click();  // "Stop"
      }
    };
    loadGuardWindowQuietly(program);
  }

  // One run: the game, the settings, the scan and what it must have done.
  void run(Dice& dice) {
    const Settings settings = randomSettings(dice);
    apply(settings, program.form1);
    const Game game{&gamelink::addressSet(settings.version)};
    randomGame(system, game, dice);
    system.setForeground(window);
    program.form1.clearCheaterList();
    if (!program.form3.loaded()) loadGuardWindowQuietly(program);
    system.takeReads();
    system.takeWriteRecords();
    system.takeCalls();
    modals.clear();
    errorLine.clear();
    const std::size_t boxesBefore = toolkit.messageBoxes().size();

    const Verdict verdict = PlainReading(system, game, settings).judge();
    const std::string name =
        verdict.kind == Verdict::cheater ? listedName(system, game, verdict.slot) : "";
    try {
      CheatScan(program);
    } catch (...) {
      ADD_FAILURE() << "an exception escaped the scan";
    }

    EXPECT_EQ(system.takeReads(), verdict.reads);
    const std::vector<FakeWrite> writes = system.takeWriteRecords();
    const Form1& form1 = program.form1;
    const Form3& guard = program.form3;
    const bool host = verdict.slot == 1;
    ++seen[verdict.kind];
    if (verdict.kind == Verdict::cheater) {
      ASSERT_GE(verdict.code, 1);
      ASSERT_LE(verdict.code, kHighestCheatCode);
      ++caught[verdict.code];
      if (host) ++hosts;
      ASSERT_EQ(form1.List1.listCount(), 1);  // at most one cheater a run
      EXPECT_EQ(form1.List1.list(0), name);
      EXPECT_EQ(form1.List2.list(0), std::to_string(verdict.code));
    } else {
      EXPECT_EQ(form1.List1.listCount(), 0);
    }
    EXPECT_EQ(modals.size(), verdict.kind == Verdict::overflow ? 1u : 0u);

    switch (verdict.kind) {
      case Verdict::nobody:
        EXPECT_TRUE(writes.empty());
        EXPECT_TRUE(guard.Timer1.enabled());
        EXPECT_FALSE(guard.handOffPending());
        EXPECT_EQ(system.openHandleCount(), 0);
        break;
      case Verdict::sessionEnds:
        EXPECT_TRUE(writes.empty());
        EXPECT_FALSE(guard.loaded());
        EXPECT_EQ(toolkit.messageBoxes().size(), boxesBefore);
        EXPECT_EQ(system.openHandleCount(), 0);
        break;
      case Verdict::overflow:
        EXPECT_TRUE(writes.empty());
        EXPECT_EQ(errorLine,
                  "sub =Timer1_timer - important code, error number =6, "
                  "error type =Overflow, ver =" +
                      std::to_string(settings.version) + ", hwnd =" + std::to_string(window) +
                      ", pid =200, phandle =" + std::to_string(system.lastHandleOpened()) +
                      ", adres =" + std::to_string(verdict.overflowAdres) +
                      ", final =2147483647, i =" + std::to_string(verdict.slot) +
                      ", cheat =False, chnamer =none, chtype =0");
        EXPECT_FALSE(guard.loaded());  // stopped from the error window
        EXPECT_EQ(system.openHandleCount(), 0);
        break;
      case Verdict::cheater:
        if (host) {
          // Nobody is reset or kicked: the session stops with the notice.
          EXPECT_TRUE(writes.empty());
          EXPECT_FALSE(guard.loaded());
          ASSERT_EQ(toolkit.messageBoxes().size(), boxesBefore + 1);
          EXPECT_EQ(toolkit.messageBoxes().back().text,
                    "Project Quellmark has stopped because server cheated.");
          EXPECT_EQ(system.openHandleCount(), 0);
        } else {
          EXPECT_EQ(writes, resetOf(game, verdict.slot, settings.version));
          EXPECT_EQ(guard.Itxt.text(), std::to_string(verdict.slot));
          ASSERT_TRUE(guard.handOffPending());
          EXPECT_EQ(system.openHandleCount(), 1);
          // One in four is punished as well; the others are let go.
          if (dice.chance(0.25)) {
            punish(game, settings);
          } else {
            program.form3.HaltGuard();
          }
          EXPECT_EQ(system.openHandleCount(), 0);
        }
        break;
    }
  }

  void punish(const Game& game, const Settings& settings) {
    const std::size_t presses = system.enterPresses().size();
    const std::vector<std::uint8_t> hostLine =
        system.peek(game.set->chatBuffer, gamelink::kChatLineBytes);
    const bool hostTyped =
        std::any_of(hostLine.begin(), hostLine.end(), [](std::uint8_t byte) { return byte != 0; });
    try {
      Punishment(program);
    } catch (...) {
      ADD_FAILURE() << "an exception escaped the punishment";
    }
    const std::vector<FakeWrite> writes = system.takeWriteRecords();
    // letcount, 58 bytes cleared, the command word, one or two digits, byte 0;
    // once the game has taken it, the host's line and letcount back.
    const std::size_t word = settings.action == 0 ? 5 : 4;
    const std::size_t digits = program.form3.Itxt.text().size();
    EXPECT_EQ(writes.size(), 1 + 58 + word + digits + 1 + (hostTyped ? 2 : 0));
    for (const FakeWrite& write : writes) {
      EXPECT_TRUE(inPunishmentsWriteSet(*game.set, write)) << write;
    }
    EXPECT_EQ(system.enterPresses().size(), presses + 1);
    EXPECT_EQ(system.openHandleCount(), 0);
  }

  void report(std::uint64_t seed, int runs) const {
    std::printf(
        "scan fuzz: seed %llu, %d runs: %d caught (%d of them the host), %d overflows, "
        "%d sessions ended by the game, %d with nobody caught\n",
        static_cast<unsigned long long>(seed), runs, seen[Verdict::cheater], hosts,
        seen[Verdict::overflow], seen[Verdict::sessionEnds], seen[Verdict::nobody]);
    std::printf("scan fuzz: caught by code:");
    for (int code = 1; code <= kHighestCheatCode; ++code) {
      std::printf(" %d:%d", code, caught[code]);
    }
    std::printf("\n");
  }

  Sandbox box;
  platform::FakeSystem& system = box.system;
  tk::HeadlessBackend& toolkit = box.toolkit;
  Program& program = box.program;
  platform::Handle window = 0;
  std::vector<tk::Form*> modals;
  std::string errorLine;
  int seen[4] = {};
  std::array<int, kHighestCheatCode + 1> caught{};
  int hosts = 0;
};

TEST(ScanFuzz, RandomGamesAreJudgedAsThePlainRulesSay) {
  const std::uint64_t seed = fromEnvironment("QUELLMARK_FUZZ_SEED", std::random_device{}());
  const int runs = static_cast<int>(fromEnvironment("QUELLMARK_FUZZ_RUNS", 100000));
  std::printf("scan fuzz: seed %llu (replay with QUELLMARK_FUZZ_SEED=%llu), %d runs\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), runs);
  std::fflush(stdout);
  Dice dice(seed);
  ScanFuzz fuzz;
  int made = 0;
  while (made < runs) {
    fuzz.run(dice);
    ++made;
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "the first failure was in run " << made << " of seed " << seed
                    << ": replay with QUELLMARK_FUZZ_SEED=" << seed
                    << " QUELLMARK_FUZZ_RUNS=" << made;
      break;
    }
  }
  fuzz.report(seed, made);
  // A full count reaches every rule many times over; one never reached
  // would mean the games drawn no longer try it.
  if (made >= 100000) {
    for (const CheatRule& rule : cheatRules()) {
      EXPECT_GT(fuzz.caught[rule.code], 0) << "code " << int{rule.code};
    }
  }
  fuzz.program.form3.HaltGuard();
  EXPECT_EQ(fuzz.system.openHandleCount(), 0);
}

}  // namespace
}  // namespace quellmark::testing
