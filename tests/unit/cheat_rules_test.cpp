// The cheat rules as the scan applies them to one player, in both game
// versions: every reason code, the boundaries, and the traps of the order.

#include <gtest/gtest.h>

#include "common/number_text.h"
#include "guard/cheat_scan.h"
#include "tests/unit/server_fixture.h"
#include "ui/reason_texts.h"

namespace quellmark::testing {
namespace {

using Box = tk::CheckBox Form1::*;

enum class Idle { Off, Quellmark, Spectator, Snowman };

struct Poke {
  gamelink::Field field;
  std::int32_t value;
};

gamelink::Field ammo(int entry) {
  return {player::ammo.offset + 4 * entry, 4, true};
}

struct RuleCase {
  const char* what;
  std::vector<Box> ticked;
  std::vector<Poke> pokes;
  CheatCode expected;  // 0: nobody is caught
  int slot = 2;
  Idle idle = Idle::Off;
  std::vector<std::uint8_t> name = {'R', 'a', 'b', 'b', 'i', 't'};
};

constexpr std::int32_t kTile = 0x200000;

// Every box that switches a rule on.
const std::vector<Box> kEveryRule = {
    &Form1::Check2,  &Form1::Check3,  &Form1::Check4,  &Form1::Check5,  &Form1::Check6,
    &Form1::Check7,  &Form1::Check8,  &Form1::Check9,  &Form1::Check10, &Form1::Check11,
    &Form1::Check12, &Form1::Check13, &Form1::Check15, &Form1::Check14, &Form1::Check16,
    &Form1::Check17, &Form1::Check20, &Form1::Check18, &Form1::Check21};

const RuleCase kCases[] = {
    {"a harmless player with every rule on", kEveryRule, {}, 0},
    {"6 hearts, every box off", {}, {{player::hearts, 6}}, 1},
    {"hearts are three bytes: 05 01 00 is 261", {}, {{player::hearts, 0x105}}, 1},
    {"the fourth byte of hearts is not read", {}, {{player::hearts, 0x7F000005}}, 0},
    {"5 hearts", {}, {{player::hearts, 5}}, 0},
    {"coins with No Coins off", {}, {{player::coins, 1}}, 0},
    {"coins", {&Form1::Check17}, {{player::coins, 1}}, 2},
    {"food", {&Form1::Check16}, {{player::food, 1}}, 3},
    {"fire shield, Block Fire Shield off", {}, {{player::shield, 1}}, 0},
    {"fire shield", {&Form1::Check2}, {{player::shield, 1}}, 4},
    {"water shield", {&Form1::Check3}, {{player::shield, 2}}, 5},
    {"plasma shield", {&Form1::Check4}, {{player::shield, 3}}, 6},
    {"shield 4", {}, {{player::shield, 4}}, 7},
    {"shield -1", {}, {{player::shield, -1}}, 7},
    {"Bouncers", {&Form1::Check5}, {{player::weapon, 1}}, 8},
    {"Ice", {&Form1::Check6}, {{player::weapon, 2}}, 9},
    {"Seekers", {&Form1::Check7}, {{player::weapon, 3}}, 10},
    {"RF missiles", {&Form1::Check8}, {{player::weapon, 4}}, 11},
    {"Toaster", {&Form1::Check9}, {{player::weapon, 5}, {ammo(4), 99999}}, 12},
    {"TNT", {&Form1::Check10}, {{player::weapon, 6}}, 13},
    {"Pepper spray", {&Form1::Check11}, {{player::weapon, 7}}, 14},
    {"Electro blaster", {&Form1::Check12}, {{player::weapon, 8}}, 15},
    {"weapon 9", {}, {{player::weapon, 9}}, 16},
    {"weapon -1", {}, {{player::weapon, -1}}, 16},
    {"51 rounds of Bouncers", {}, {{player::weapon, 1}, {ammo(0), 51}}, 17},
    {"50 rounds of Electro blaster", {}, {{player::weapon, 8}, {ammo(7), 50}}, 0},
    {"51 rounds of Electro blaster", {}, {{player::weapon, 8}, {ammo(7), 51}}, 17},
    {"Toaster 1616 is 50.5, to even 50", {}, {{player::weapon, 5}, {ammo(4), 1616}}, 0},
    {"Toaster 1617", {}, {{player::weapon, 5}, {ammo(4), 1617}}, 17},
    {"Toaster 1648 is 51.5, to even 52", {}, {{player::weapon, 5}, {ammo(4), 1648}}, 17},
    {"weapon 0 with every ammunition full",
     kEveryRule,
     {{ammo(0), 999}, {ammo(4), 99999}, {ammo(7), 999}, {ammo(8), 999}},
     0},
    {"another gun's ammunition does not count", {}, {{player::weapon, 2}, {ammo(0), 999}}, 0},
    {"an unknown character", {&Form1::Check20}, {{player::character, 7}}, 21},
    {"character 7 with No Weird Chars off", {}, {{player::character, 7}}, 0},
    {"character 46 is known", {&Form1::Check20}, {{player::character, 46}}, 0},
    {"character 47 is known", {&Form1::Check20}, {{player::character, 47}}, 0},
    {"character 54 is known", {&Form1::Check20}, {{player::character, 54}}, 0},
    {"character 55 is known", {&Form1::Check20}, {{player::character, 55}}, 0},
    {"character 61 is known", {&Form1::Check20}, {{player::character, 61}}, 0},
    {"character 85 is known", {&Form1::Check20}, {{player::character, 85}}, 0},
    {"character 89 is known", {&Form1::Check20}, {{player::character, 89}}, 0},
    {"character 45, beside a known one", {&Form1::Check20}, {{player::character, 45}}, 21},
    {"character 90, beside a known one", {&Form1::Check20}, {{player::character, 90}}, 21},
    {"a bird, No Bird Morphs only", {&Form1::Check15}, {{player::character, 8}}, 23},
    {"a bird is no weird character",
     {&Form1::Check20, &Form1::Check15},
     {{player::character, 8}},
     23},
    {"a bird on an idle server",
     {&Form1::Check15},
     {{player::character, 8}},
     22,
     2,
     Idle::Quellmark},
    {"the host as a bird on an idle server",
     {&Form1::Check15},
     {{player::character, 8}},
     0,
     1,
     Idle::Quellmark},
    {"the host as a bird, no idle server", {&Form1::Check15}, {{player::character, 8}}, 23, 1},
    {"a bird on an airboard: the bird comes first",
     {&Form1::Check13, &Form1::Check15},
     {{player::character, 8}, {player::flyMode, -1}},
     23},
    {"an airboard", {&Form1::Check13}, {{player::flyMode, -1}}, 18},
    {"an airboard with No Airboards off", {}, {{player::flyMode, -1}}, 0},
    {"copter ears", {&Form1::Check15, &Form1::Check14}, {{player::flyMode, 1}}, 20},
    {"copter ears on an idle server",
     {&Form1::Check15, &Form1::Check14},
     {{player::flyMode, 1}},
     19,
     2,
     Idle::Spectator},
    {"the host with copter ears on an idle server",
     {&Form1::Check15, &Form1::Check14},
     {{player::flyMode, 1}},
     0,
     1,
     Idle::Quellmark},
    {"the spectating host: shield 6 and flight",
     kEveryRule,
     {{player::shield, 6}, {player::flyMode, -1}},
     0,
     1,
     Idle::Spectator},
    {"a spectating guest is no host",
     {&Form1::Check13},
     {{player::shield, 6}, {player::flyMode, -1}},
     7,
     2,
     Idle::Spectator},
    {"a snowman host with shield 6", {}, {{player::shield, 6}}, 7, 1, Idle::Snowman},
    {"posX -2.5 tiles rounds to -2: inside", {&Form1::Check21}, {{player::posX, -0x500000}}, 0},
    {"posX just below -2.5 tiles", {&Form1::Check21}, {{player::posX, -0x500001}}, 25},
    {"posX -2.5 tiles beside an idle server",
     {&Form1::Check21},
     {{player::posX, -0x500001}},
     24,
     2,
     Idle::Quellmark},
    {"the idle host out of the play area",
     {&Form1::Check21},
     {{player::posX, -0x500001}, {player::posY, 900 * kTile}},
     0,
     1,
     Idle::Quellmark},
    {"column 65 of a level 64 wide", {&Form1::Check21}, {{player::posX, 65 * kTile}}, 0},
    {"column 66 of a level 64 wide", {&Form1::Check21}, {{player::posX, 66 * kTile}}, 25},
    {"row 66", {&Form1::Check21}, {{player::posY, 66 * kTile}}, 27},
    {"row -3 beside an idle server",
     {&Form1::Check21},
     {{player::posY, -3 * kTile}},
     26,
     2,
     Idle::Spectator},
    {"X before Y", {&Form1::Check21}, {{player::posX, 99 * kTile}, {player::posY, 99 * kTile}}, 25},
    {"two letters", {&Form1::Check18}, {}, 28, 2, Idle::Off, {'A', 'l'}},
    {"one letter", {&Form1::Check18}, {}, 28, 2, Idle::Off, {'A'}},
    {"two letters, a zero byte and a letter",
     {&Form1::Check18},
     {},
     28,
     2,
     Idle::Off,
     {0x41, 0x6C, 0x00, 0x62}},
    {"three letters", {&Form1::Check18}, {}, 0, 2, Idle::Off, {'A', 'b', 'c'}},
    {"two letters with Long Names off", {}, {}, 0, 2, Idle::Off, {'A', 'l'}},
    {"the name of formatting characters",
     {&Form1::Check18},
     {},
     29,
     2,
     Idle::Off,
     {0xA7, 0xA7, 0x7C}},
    {"three bars", {&Form1::Check18}, {}, 29, 2, Idle::Off, {0x7C, 0x7C, 0x7C}},
    {"four formatting characters",
     {&Form1::Check18},
     {},
     0,
     2,
     Idle::Off,
     {0xA7, 0xA7, 0x7C, 0x7C}},
    {"an empty name", {&Form1::Check18}, {}, 0, 2, Idle::Off, {}},
    {"hearts before coins", {&Form1::Check17}, {{player::coins, 3}, {player::hearts, 9}}, 1},
    {"a shield before a gun",
     {&Form1::Check2, &Form1::Check5},
     {{player::weapon, 1}, {player::shield, 1}},
     4},
    {"the host with coins", {&Form1::Check17}, {{player::coins, 1}}, 2, 1},
};

void selectIdle(Form1& settings, Idle idle) {
  if (idle == Idle::Off) return;
  settings.Check1.setValue(1);
  const int member = idle == Idle::Quellmark ? 3 : idle == Idle::Spectator ? 1 : 2;
  settings.Option2(member).select();
}

// The code the scan listed the player with; 0 when it listed nobody.
int listedCode(Form1& settings) {
  if (settings.List2.listCount() == 0) return 0;
  return tk::toByte(settings.List2.list(0));
}

TEST(CheatRules, EachRuleCatchesWhatItShouldInBothVersions) {
  for (const RuleCase& c : kCases) {
    for (int version : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (version == 0 ? " (1.23)" : " (1.24)"));
      Sandbox box;
      Form1& settings = box.program.form1;
      settings.show();
      GameServer server(box.system, box.program);
      server.run(version);
      server.seat(1, "Host");
      if (c.slot != 1) server.seat(c.slot, "Rabbit");
      server.setName(c.slot, c.name);
      for (const Poke& poke : c.pokes) server.set32(c.slot, poke.field, poke.value);
      for (Box tick : c.ticked) (settings.*tick).setValue(1);
      selectIdle(settings, c.idle);

      loadGuardWindowQuietly(box.program);
      CheatScan(box.program);
      EXPECT_EQ(listedCode(settings), int{c.expected});
      EXPECT_TRUE(box.toolkit.modalStack().empty());
      if (c.expected != 0) {
        EXPECT_EQ(box.program.form3.Itxt.text(), c.slot == 1 ? "0" : "2");
      }
      box.program.form3.HaltGuard();
      EXPECT_EQ(box.system.openHandleCount(), 0);
    }
  }
}

}  // namespace
}  // namespace quellmark::testing
