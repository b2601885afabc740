#pragma once
// The rules a player of the server is tested against, in the order the scan
// tests them. Most are switched on by a check box of the settings window; some
// depend on whether the host runs an idle server. The first rule a player
// breaks names the reason he is listed with.

#include <cstdint>
#include <span>
#include <string>

#include "ui/reason_texts.h"

namespace tk {
class CheckBox;
}

namespace quellmark {

class Form1;

// What the scan knows of one slot while it tests its rules. A value is read
// just before the first rule that needs it; see CheatRule::reads.
struct SlotValues {
  bool host = false;           // slot 1, the host's own player
  bool spectatorIdle = false;  // the host idles as a spectator
  std::int32_t hearts = 0;
  std::int32_t coins = 0;
  std::int32_t food = 0;
  std::int32_t shield = 0;
  std::int32_t weapon = 0;
  std::int32_t rounds = 0;  // the ammunition of the weapon in hand
  std::int32_t character = 0;
  std::int32_t flyMode = 0;
  std::int32_t column = 0;  // tile of posX
  std::int32_t levelWidth = 0;
  std::int32_t row = 0;  // tile of posY
  std::int32_t levelHeight = 0;
  std::string name;  // at most 20 bytes, up to the first zero byte
};

// The values a rule reads from the game.
enum class Reading {
  Hearts,  // three bytes of hearts
  Coins,
  Food,
  Shield,
  Weapon,
  Ammo,  // the entry of the weapon in hand, only for weapons 1 to 8
  Character,
  FlyMode,
  Column,  // posX as a tile, then the level width
  Row,     // posY as a tile, then the level height
  Name,  // the last: see kReadingCount
};
// What the scan keeps a note per reading of; the rule table is checked to
// read nothing past it.
inline constexpr int kReadingCount = static_cast<int>(Reading::Name) + 1;

// Shield, weapon and flight are read for every player, also when none of
// their switchable rules is on; the others only for a rule that is on.
constexpr bool readEvenWhenOff(Reading reading) {
  return reading == Reading::Shield || reading == Reading::Weapon || reading == Reading::FlyMode;
}

// Weapons 1 to 8 are the game's numbered guns, each with its own ammunition.
constexpr bool isNumberedWeapon(std::int32_t weapon) {
  return weapon >= 1 && weapon <= 8;
}

enum class IdleServer { Either, Ticked, Unticked };

struct CheatRule {
  int order;
  CheatCode code;
  tk::CheckBox Form1::*setting;  // nullptr: always on
  IdleServer idle;               // whether "Idle server" must be ticked for the rule
  Reading reads;
  bool (*broken)(const SlotValues&);
};

// The rules in the order a slot is tested.
std::span<const CheatRule> cheatRules();

// The rule's check box is ticked (or it has none) and the idle server is as
// the rule wants it; read from the settings window every time.
bool switchedOn(const CheatRule& rule, const Form1& settings);

}  // namespace quellmark
