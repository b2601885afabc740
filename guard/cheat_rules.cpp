#include "guard/cheat_rules.h"

#include <algorithm>
#include <array>

#include "common/checked_arithmetic.h"
#include "ui/settings_window.h"

namespace quellmark {

namespace {

using enum Reading;
using enum IdleServer;

constexpr tk::CheckBox Form1::*kAlwaysOn = nullptr;

// The characters and morphs a player may play: 8 is the bird.
constexpr std::array<std::int32_t, 8> kKnownCharacters = {8, 46, 47, 54, 55, 61, 85, 89};
constexpr std::int32_t kBird = 8;

// The game's formatting characters: "§" (0xA7 in the ANSI code page) and "|".
// Compared as bytes, so no code page changes a verdict.
constexpr char kSection = static_cast<char>(0xA7);
constexpr char kBar = '|';

bool exemptSpectatorHost(const SlotValues& s) {
  return s.spectatorIdle && s.host;
}

// Tiles -2 up to the level's size + 1 are inside the play area.
bool outside(std::int32_t tile, std::int32_t levelSize) {
  return tile > tk::checkedAdd(levelSize, 1) || tile < -2;
}

bool onlyFormatting(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c == kSection || c == kBar; });
}

template <std::int32_t kShield>
bool shieldIs(const SlotValues& s) {
  return s.shield == kShield;
}

template <std::int32_t kWeapon>
bool weaponIs(const SlotValues& s) {
  return s.weapon == kWeapon;
}

// clang-format off
constexpr CheatRule kRules[] = {
  // order code  switched on by     idle server  reads      broken when
  {  1,   1,  kAlwaysOn,         Either,   Hearts,    [](const SlotValues& s) { return s.hearts > 5; }},
  {  2,   2,  &Form1::Check17,   Either,   Coins,     [](const SlotValues& s) { return s.coins > 0; }},
  {  3,   3,  &Form1::Check16,   Either,   Food,      [](const SlotValues& s) { return s.food > 0; }},
  {  4,   4,  &Form1::Check2,    Either,   Shield,    shieldIs<1>},
  {  5,   5,  &Form1::Check3,    Either,   Shield,    shieldIs<2>},
  {  6,   6,  &Form1::Check4,    Either,   Shield,    shieldIs<3>},
  {  7,   7,  kAlwaysOn,         Either,   Shield,    [](const SlotValues& s) {
      return (s.shield < 0 || s.shield > 3) && !exemptSpectatorHost(s); }},
  {  8,   8,  &Form1::Check5,    Either,   Weapon,    weaponIs<1>},
  {  9,   9,  &Form1::Check6,    Either,   Weapon,    weaponIs<2>},
  { 10,  10,  &Form1::Check7,    Either,   Weapon,    weaponIs<3>},
  { 11,  11,  &Form1::Check8,    Either,   Weapon,    weaponIs<4>},
  { 12,  12,  &Form1::Check9,    Either,   Weapon,    weaponIs<5>},
  { 13,  13,  &Form1::Check10,   Either,   Weapon,    weaponIs<6>},
  { 14,  14,  &Form1::Check11,   Either,   Weapon,    weaponIs<7>},
  { 15,  15,  &Form1::Check12,   Either,   Weapon,    weaponIs<8>},
  { 16,  16,  kAlwaysOn,         Either,   Weapon,    [](const SlotValues& s) {
      return s.weapon < 0 || s.weapon > 8; }},
  { 17,  17,  kAlwaysOn,         Either,   Ammo,      [](const SlotValues& s) {
      return isNumberedWeapon(s.weapon) && s.rounds > 50; }},
  { 18,  21,  &Form1::Check20,   Either,   Character, [](const SlotValues& s) {
      return std::find(kKnownCharacters.begin(), kKnownCharacters.end(), s.character) ==
             kKnownCharacters.end(); }},
  { 19,  22,  &Form1::Check15,   Ticked,   Character, [](const SlotValues& s) {
      return s.character == kBird && !s.host; }},
  { 20,  23,  &Form1::Check15,   Unticked, Character, [](const SlotValues& s) {
      return s.character == kBird; }},
  { 21,  18,  &Form1::Check13,   Either,   FlyMode,   [](const SlotValues& s) {
      return s.flyMode < 0 && !exemptSpectatorHost(s); }},
  { 22,  19,  &Form1::Check14,   Ticked,   FlyMode,   [](const SlotValues& s) {
      return s.flyMode == 1 && !s.host; }},
  { 23,  20,  &Form1::Check14,   Unticked, FlyMode,   [](const SlotValues& s) {
      return s.flyMode == 1; }},
  { 24,  24,  &Form1::Check21,   Ticked,   Column,    [](const SlotValues& s) {
      return outside(s.column, s.levelWidth) && !s.host; }},
  { 25,  25,  &Form1::Check21,   Unticked, Column,    [](const SlotValues& s) {
      return outside(s.column, s.levelWidth); }},
  { 26,  26,  &Form1::Check21,   Ticked,   Row,       [](const SlotValues& s) {
      return outside(s.row, s.levelHeight) && !s.host; }},
  { 27,  27,  &Form1::Check21,   Unticked, Row,       [](const SlotValues& s) {
      return outside(s.row, s.levelHeight); }},
  { 28,  28,  &Form1::Check18,   Either,   Name,      [](const SlotValues& s) {
      return s.name.size() == 1 || s.name.size() == 2; }},
  { 29,  29,  &Form1::Check18,   Either,   Name,      [](const SlotValues& s) {
      return s.name.size() == 3 && onlyFormatting(s.name); }},
};
// clang-format on

constexpr bool inOrder() {
  for (int i = 0; i < static_cast<int>(std::size(kRules)); ++i) {
    if (kRules[i].order != i + 1) return false;
  }
  return true;
}

// A reading added after the last one the scan notes would go unnoted.
constexpr bool readingsNoted() {
  for (const CheatRule& rule : kRules) {
    if (static_cast<int>(rule.reads) >= kReadingCount) return false;
  }
  return true;
}
static_assert(std::size(kRules) == kHighestCheatCode && inOrder() && readingsNoted());

}  // namespace

std::span<const CheatRule> cheatRules() {
  return kRules;
}

bool switchedOn(const CheatRule& rule, const Form1& settings) {
  if (rule.setting != nullptr && !(settings.*rule.setting).ticked()) return false;
  switch (rule.idle) {
    case IdleServer::Ticked:
      return settings.Check1.ticked();
    case IdleServer::Unticked:
      return !settings.Check1.ticked();
    case IdleServer::Either:
      return true;
  }
  return true;
}

}  // namespace quellmark
