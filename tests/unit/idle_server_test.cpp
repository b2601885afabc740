#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/unit/program_fixture.h"

namespace quellmark::testing {
namespace {

namespace player = gamelink::player;
using gamelink::AddressSet;
using platform::FakeSystem;
using platform::FakeWrite;

constexpr int kSpectator = 1;
constexpr int kSnowman = 2;
constexpr int kQuellmark = 3;
constexpr int kFirstTick = 98;

std::vector<std::uint8_t> le32(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

gamelink::Address hostField(const AddressSet& set, const gamelink::Field& field) {
  return gamelink::slotAddress(set, 1, field);
}

// A server of the version, and a session with "Idle server" of the given type
// started on it; then the changes the game makes before the first tick. The
// clock stops just before that tick, with what "Start" wrote taken away.
void startIdleSession(Sandbox& box, int type, int version = 0,
                      const std::function<void(FakeSystem&, const AddressSet&)>& game = nullptr) {
  const AddressSet& set = gamelink::addressSet(version);
  box.program.form1.show();
  box.system.startGame();
  box.system.poke8(gamelink::kVersionSignature,
                   version == 0 ? gamelink::kSignature123 : gamelink::kSignature124);
  box.system.poke32(set.gameMode, 1);
  box.system.poke8(set.serverRunning, 1);
  box.program.form1.Combo1.setListIndex(version);
  box.program.form1.Check1.setValue(1);
  box.program.form1.Option2(type).select();
  box.program.form1.Command2.click();
  if (game) game(box.system, set);
  box.toolkit.advance(kFirstTick - 1);
  box.system.takeWriteRecords();
}

class IdleServerTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(box.system.openHandleCount(), 0); }
  std::vector<FakeWrite> tick() {
    box.toolkit.advance(kFirstTick);
    return box.system.takeWriteRecords();
  }
  std::vector<FakeWrite> firstTick() {
    box.toolkit.advance(1);
    return box.system.takeWriteRecords();
  }
  gamelink::Address host(const gamelink::Field& field) const {
    return hostField(gamelink::kVersion123, field);
  }

  Sandbox box;
  FakeSystem& system = box.system;
  Form3& guard = box.program.form3;
};

std::vector<FakeWrite> quellmarkWrites(const AddressSet& s, bool flagWritten) {
  std::vector<FakeWrite> writes = {
      {hostField(s, player::hearts), {3}},
      {hostField(s, player::character), {8}},
      {hostField(s, player::posX), {0x00, 0x00, 0xE0, 0xFF}},
      {hostField(s, player::posY), {0x00, 0x00, 0xE0, 0xFF}},
  };
  if (flagWritten) writes.push_back({s.idleGlobalFlag, {1}});
  return writes;
}

std::vector<FakeWrite> snowmanWrites(const AddressSet& s) {
  return {{hostField(s, player::freezeByte), {200}}, {hostField(s, player::hearts), {5}}};
}

std::vector<FakeWrite> spectatorWrites(const AddressSet& s, bool flyWritten,
                                       std::optional<std::uint8_t> shield) {
  std::vector<FakeWrite> writes;
  if (flyWritten) writes.push_back({hostField(s, player::flyMode), le32(-1)});
  writes.push_back({hostField(s, player::hearts), {5}});
  writes.push_back({hostField(s, player::spectatorWord), {0x9E, 0x02, 0x00, 0x00}});  // 670
  if (shield) writes.push_back({hostField(s, player::shield), {*shield, 0, 0, 0}});
  writes.push_back({hostField(s, player::weapon), {0, 0, 0, 0}});
  writes.push_back({hostField(s, player::spectatorByte), {200}});
  for (int entry = 0; entry < 9; ++entry) {
    writes.push_back({gamelink::ammoAddress(s, 1, entry), {0, 0, 0, 0}});
  }
  return writes;
}

struct TickCase {
  const char* what;
  int type;
  int version;
  std::function<void(FakeSystem&, const AddressSet&)> game;
  std::function<std::vector<FakeWrite>(const AddressSet&)> expected;
};

TEST_F(IdleServerTest, EachTypeWritesItsRowsInOrderWithTheirWidths) {
  const auto flag = [](std::uint8_t value) {
    return [value](FakeSystem& g, const AddressSet& s) { g.poke8(s.idleGlobalFlag, value); };
  };
  const auto flying = [](std::int32_t value) {
    return [value](FakeSystem& g, const AddressSet& s) {
      g.poke32(hostField(s, player::flyMode), value);
    };
  };
  const auto quellmark = [](bool flagWritten) {
    return [flagWritten](const AddressSet& s) { return quellmarkWrites(s, flagWritten); };
  };
  // The random draw is left at the fake's 0.5: shield 6.
  const auto spectator = [](bool flyWritten) {
    return [flyWritten](const AddressSet& s) { return spectatorWrites(s, flyWritten, 6); };
  };
  const TickCase cases[] = {
      {"quellmark, flag clear", kQuellmark, 0, nullptr, quellmark(true)},
      {"quellmark, flag 2", kQuellmark, 0, flag(2), quellmark(true)},
      {"quellmark, flag 255", kQuellmark, 0, flag(255), quellmark(true)},
      {"quellmark, flag already 1", kQuellmark, 0, flag(1), quellmark(false)},
      {"quellmark, 1.24", kQuellmark, 1, nullptr, quellmark(true)},
      {"snowman", kSnowman, 0, nullptr, snowmanWrites},
      {"snowman, 1.24", kSnowman, 1, nullptr,
       [](const AddressSet&) {
         return std::vector<FakeWrite>{{0x5C853A, {200}}, {0x5C853E, {5}}};
       }},
      {"spectator after Start", kSpectator, 0, nullptr, spectator(true)},
      {"spectator, 1.24", kSpectator, 1, nullptr, spectator(true)},
      {"spectator, already on its board", kSpectator, 0, flying(-1), spectator(false)},
      {"spectator, copter ears", kSpectator, 0, flying(1), spectator(true)},
      {"spectator, another board", kSpectator, 0, flying(-2), spectator(true)},
      {"spectator leaves the quellmark flag alone", kSpectator, 0, flag(1), spectator(true)},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox one;
    startIdleSession(one, c.type, c.version, c.game);
    one.toolkit.advance(1);
    EXPECT_EQ(one.system.takeWriteRecords(), c.expected(gamelink::addressSet(c.version)));
    EXPECT_EQ(one.system.openHandleCount(), 0);
    EXPECT_TRUE(one.program.form3.Timer3.enabled());
  }
}

TEST_F(IdleServerTest, QuellmarkParksABirdOutsideTheLevelKeepingTheUpperBytes) {
  startIdleSession(box, kQuellmark, 0, [](FakeSystem& g, const AddressSet& s) {
    g.poke32(hostField(s, player::hearts), 0x01020307);
    g.poke32(hostField(s, player::character), 0x00000137);
  });
  firstTick();
  EXPECT_EQ(system.peek32(host(player::hearts)), 0x01020303);
  EXPECT_EQ(system.peek32(host(player::character)), 0x00000108);
  EXPECT_EQ(system.peek32(host(player::posX)), -2097152);
  EXPECT_EQ(system.peek32(host(player::posY)), -2097152);
  EXPECT_EQ(system.peek8(gamelink::kVersion123.idleGlobalFlag), 1);
  EXPECT_EQ(tick(), quellmarkWrites(gamelink::kVersion123, false));  // the flag holds now
}

TEST_F(IdleServerTest, TheSnowmanFreezesWhereItStands) {
  const gamelink::Address freeze = host(player::freezeByte);
  startIdleSession(box, kSnowman, 0, [&](FakeSystem& g, const AddressSet& s) {
    g.poke(FakeSystem::kGameProcessId, freeze - 1, {0x11, 0x07, 0x22});
    g.poke32(hostField(s, player::hearts), 0x00000209);
    g.poke32(hostField(s, player::posX), 0x00640000);
    g.poke32(hostField(s, player::posY), 0x00320000);
  });
  box.toolkit.advance(1000);  // ten ticks
  EXPECT_EQ(system.peek(freeze - 1, 3), (std::vector<std::uint8_t>{0x11, 200, 0x22}));
  EXPECT_EQ(system.peek32(host(player::hearts)), 0x00000205);
  EXPECT_EQ(system.peek32(host(player::posX)), 0x00640000);
  EXPECT_EQ(system.peek32(host(player::posY)), 0x00320000);
}

TEST_F(IdleServerTest, TheSpectatorsShieldIsTheNearestWholeNumberTo2rPlus5HalvesToEven) {
  const std::pair<double, std::int32_t> draws[] = {
      {0.0, 5}, {0.2499, 5}, {0.25, 6}, {0.5, 6}, {0.75, 6}, {0.750000001, 7}, {0.9999999, 7},
  };
  for (const auto& [r, shield] : draws) {
    SCOPED_TRACE(r);
    Sandbox one;
    one.system.queueRandom({r});
    startIdleSession(one, kSpectator);
    one.toolkit.advance(1);
    EXPECT_EQ(one.system.peek32(hostField(gamelink::kVersion123, player::shield)), shield);
    EXPECT_EQ(one.system.randomSeeds(), 1);
  }
}

TEST_F(IdleServerTest, TheSpectatorsShieldIsDrawnOnlyWhenTheGameTookItAway) {
  system.queueRandom({0.0, 0.9});
  startIdleSession(box, kSpectator);
  firstTick();
  EXPECT_EQ(system.peek32(host(player::shield)), 5);
  const std::pair<std::int32_t, std::int32_t> games[] = {{5, 5}, {6, 6}, {7, 7},  {4, 7},
                                                         {8, 6}, {0, 6}, {-1, 6}, {1, 6}};
  for (const auto& [byGame, after] : games) {
    SCOPED_TRACE(byGame);
    const int seeds = system.randomSeeds();
    system.poke32(host(player::shield), byGame);
    tick();
    EXPECT_EQ(system.peek32(host(player::shield)), after);
    EXPECT_EQ(system.randomSeeds(), seeds + (byGame < 5 || byGame > 7 ? 1 : 0));
  }
}

TEST_F(IdleServerTest, WhatTheGameChangesIsPutBackOnTheNextTick) {
  startIdleSession(box, kSpectator);
  firstTick();
  system.poke32(host(player::flyMode), 0);
  system.poke32(host(player::hearts), 2);
  system.poke32(host(player::weapon), 3);
  system.poke32(host(player::spectatorWord), 0);
  system.poke32(gamelink::ammoAddress(gamelink::kVersion123, 1, 0), 40);
  system.poke32(gamelink::ammoAddress(gamelink::kVersion123, 1, 8), 7);
  system.poke8(host(player::spectatorByte), 0);
  tick();
  EXPECT_EQ(system.peek32(host(player::flyMode)), -1);
  EXPECT_EQ(system.peek32(host(player::hearts)), 5);
  EXPECT_EQ(system.peek32(host(player::weapon)), 0);
  EXPECT_EQ(system.peek32(host(player::spectatorWord)), 670);
  EXPECT_EQ(system.peek32(gamelink::ammoAddress(gamelink::kVersion123, 1, 0)), 0);
  EXPECT_EQ(system.peek32(gamelink::ammoAddress(gamelink::kVersion123, 1, 8)), 0);
  EXPECT_EQ(system.peek8(host(player::spectatorByte)), 200);
}

TEST_F(IdleServerTest, WithoutIdleServerTheTimerNeverRuns) {
  startIdleSession(box, kSpectator);
  guard.Command1.click();
  box.program.form1.Check1.setValue(0);
  box.program.form1.Command2.click();
  box.toolkit.advance(1000);
  EXPECT_FALSE(guard.Timer3.enabled());
  EXPECT_TRUE(system.takeWriteRecords().empty());
}

struct GoneCase {
  const char* what;
  std::function<void(FakeSystem&)> happen;
};

TEST_F(IdleServerTest, AGameThatIsGoneEndsTheSessionWithoutAMessage) {
  const GoneCase cases[] = {
      {"game closed", [](FakeSystem& s) { s.endGame(); }},
      {"open fails", [](FakeSystem& s) { s.faults.openFails = true; }},
      {"gone before its process is asked", [](FakeSystem& s) { s.faults.vanishAfterCalls = 2; }},
      {"gone between look-up and open", [](FakeSystem& s) { s.faults.vanishAfterCalls = 3; }},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox one;
    startIdleSession(one, kQuellmark);
    c.happen(one.system);
    one.toolkit.advance(1);
    EXPECT_FALSE(one.program.form3.loaded());
    EXPECT_FALSE(one.program.form3.Timer3.enabled());
    EXPECT_TRUE(one.program.form1.visible());
    EXPECT_TRUE(one.toolkit.messageBoxes().empty());
    EXPECT_FALSE(one.program.form4.loaded());
    EXPECT_TRUE(one.system.takeWriteRecords().empty());
    EXPECT_EQ(one.system.openHandleCount(), 0);
  }
}

TEST_F(IdleServerTest, AGameThatExitsInsideATickEndsTheSessionOnTheNext) {
  startIdleSession(box, kSpectator);
  system.faults.vanishAfterCalls = 7;  // after the open, the read and two writes
  EXPECT_EQ(firstTick().size(), 2u);
  EXPECT_EQ(system.openHandleCount(), 0);
  EXPECT_TRUE(guard.loaded());
  tick();
  EXPECT_FALSE(guard.loaded());
  EXPECT_TRUE(box.program.form1.visible());
  EXPECT_TRUE(box.toolkit.messageBoxes().empty());
}

struct ErrorCase {
  int type;
  int readsFirst;  // the reads that go through before the one that fails
  std::string step;
  std::int32_t adres;
};

TEST_F(IdleServerTest, AFailureReportsTheStepAndTheTicksValues) {
  const ErrorCase cases[] = {
      // The flag is read after the four fixed writes, the last at posY.
      {kQuellmark, 0, "quellmark", 0x5A4EF0},
      // flyMode is read first.
      {kSpectator, 0, "spectator", 0},
      // The shield read starts from 0, not from the 670 just written.
      {kSpectator, 1, "spectator", 0},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.step + " after " + std::to_string(c.readsFirst) + " reads");
    Sandbox one;
    startIdleSession(one, c.type);
    std::string line;
    one.toolkit.onModal = [&](tk::Form& shown) {
      EXPECT_EQ(&shown, &one.program.form4);
      EXPECT_EQ(one.program.form3.Label2.caption(), "ERROR");
      EXPECT_FALSE(one.program.form3.Timer3.enabled());
      EXPECT_EQ(one.system.openHandleCount(), 0);
      line = one.program.form4.Text1.text();
      one.program.form4.GoMain();
    };
    one.system.faults.readThrows = true;
    one.system.faults.readsBeforeThrow = c.readsFirst;
    one.toolkit.advance(1);
    EXPECT_EQ(line, "sub =Timer3_timer - " + c.step +
                        ", error number =51, error type =Simulated failure inside a read, hwnd =" +
                        std::to_string(one.system.findWindow("DDWndClass", nullptr)) +
                        ", pid =200, phandle =" + std::to_string(one.system.lastHandleOpened()) +
                        ", adres =" + std::to_string(c.adres) + ", final =0");
    EXPECT_FALSE(one.program.form3.loaded());
  }
}

}  // namespace
}  // namespace quellmark::testing
