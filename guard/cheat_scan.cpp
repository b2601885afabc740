#include "guard/cheat_scan.h"

#include "gamelink/address_set.h"
#include "gamelink/conversions.h"
#include "gamelink/game_link.h"
#include "guard/cheat_rules.h"
#include "guard/failure_frame.h"
#include "ui/program.h"

namespace quellmark {

namespace {

namespace player = gamelink::player;

// The values of one run, as the error report names them.
struct ScanState {
  gamelink::GameLink link;
  std::int32_t adres = 0;
  std::int32_t final = 0;
  std::int32_t i = 0;
  bool cheat = false;
  std::string chnamer;
  std::uint8_t chtype = 0;
};

// The name the rules look at ends at the first zero byte, after 20 at most.
constexpr int kNameBytesForRules = 20;
constexpr int kResetAmmoEntries = 8;
// How long, and for how many runs in a row, the game's memory must stay out
// of reach before the session stops.
constexpr std::int64_t kUnreadableMsToStop = 5000;
constexpr int kUnreadableRunsToStop = 2;

class ScanRun {
 public:
  ScanRun(Program& program, RoutineRun& run, ScanState& state)
      : program_(program),
        guard_(program.form3),
        settings_(program.form1),
        system_(program.system),
        run_(run),
        s_(state) {}

  void go();

 private:
  void walk();
  bool breaksARule(int slot);
  void read(Reading reading, SlotValues& values);
  bool readSlotField(const gamelink::Field& field, int width);
  bool readAt(gamelink::Address address, int width);
  std::string readNameForRules();
  std::string readNameForList();
  void listCheater();
  void clearThings();
  void writeSlotField(const gamelink::Field& field, std::int32_t value);
  void writeAt(gamelink::Address address, std::int32_t value);
  void detach();
  void endSession();
  void endUnread();

  Program& program_;
  Form3& guard_;
  Form1& settings_;
  platform::System& system_;
  RoutineRun& run_;
  ScanState& s_;
  const gamelink::AddressSet* set_ = nullptr;
  bool readFailed_ = false;  // a read of this run came back empty
};

void ScanRun::go() {
  guard_.Timer1.setEnabled(true);
  run_.setStep("Upper part");
  // While the session is locked the scan goes on, but no kick can be pressed.
  // (A press that only found no window in front says so itself: that may
  // have been a moment's.)
  guard_.Label2.setCaption(guard_.notices.sessionAway() ? kLocked : kOnGuard);

  s_.link = gamelink::AttachGame(system_);
  if (s_.link.hwnd == 0 || s_.link.phandle == 0) return endSession();
  run_.openHandle = s_.link.phandle;
  guard_.PHandTXT.setNumber(s_.link.phandle);

  run_.setStep("dims");
  s_.cheat = false;
  s_.i = 1;
  s_.final = 0;
  s_.chtype = 0;

  run_.setStep("address set");
  set_ = &gamelink::addressSet(settings_.gameVersion());

  run_.setStep("is game multiplayer");
  if (!readAt(set_->gameMode, 4)) return endUnread();
  if (!gamelink::isMultiplayerMode(s_.final)) {
    detach();
    return endSession();
  }
  run_.setStep("if game running");
  if (!readAt(set_->serverRunning, 1)) return endUnread();
  if (s_.final == 0) {
    detach();
    return endSession();
  }

  run_.setStep("important code");
  walk();

  run_.setStep("If cheater detected");
  // A value the game did not give is no evidence: a player judged on the
  // value of another read would be listed, reset and kicked for nothing. The
  // next run attaches afresh and finds out whether the game is still there.
  if (readFailed_) return endUnread();
  guard_.unreadableSince.reset();
  guard_.unreadableRuns = 0;
  if (!s_.cheat) return detach();
  guard_.Label2.setCaption(kSecuring);
  listCheater();
  if (s_.i == 1) {
    // The host's own player: nobody to kick, the host has to see to it.
    detach();
    endSession();
    settings_.ServerCheat();
    return;
  }

  run_.setStep("Clear things");
  clearThings();
  guard_.Itxt.setNumber(s_.i);
  // The punishment presses Enter in whatever window is in front.
  system_.bringWindowToTop(s_.link.hwnd);
  guard_.Timer2.setEnabled(true);
  guard_.Timer1.setEnabled(false);
  // The punishment closes the handle; its value waits in PHandTXT.
  run_.openHandle = 0;
}

void ScanRun::walk() {
  for (s_.i = 1; s_.i <= gamelink::kSlotCount; ++s_.i) {
    if (!readSlotField(player::inUse, 4)) return;
    if (s_.final == 0) continue;
    if (breaksARule(s_.i) || readFailed_) return;
  }
}

bool ScanRun::breaksARule(int slot) {
  SlotValues values;
  values.host = slot == 1;
  values.spectatorIdle = settings_.Check1.ticked() && settings_.Option2(1).selected();
  bool done[kReadingCount] = {};
  for (const CheatRule& rule : cheatRules()) {
    const bool on = switchedOn(rule, settings_);
    bool& read = done[static_cast<int>(rule.reads)];
    if (!read && (on || readEvenWhenOff(rule.reads))) {
      this->read(rule.reads, values);
      read = true;
      if (readFailed_) return false;
    }
    if (on && rule.broken(values)) {
      s_.chtype = rule.code;
      s_.cheat = true;
      return true;
    }
  }
  return false;
}

void ScanRun::read(Reading reading, SlotValues& v) {
  switch (reading) {
    case Reading::Hearts:
      readSlotField(player::hearts, 3);
      v.hearts = s_.final;
      break;
    case Reading::Coins:
      readSlotField(player::coins, 4);
      v.coins = s_.final;
      break;
    case Reading::Food:
      readSlotField(player::food, 4);
      v.food = s_.final;
      break;
    case Reading::Shield:
      readSlotField(player::shield, 4);
      v.shield = s_.final;
      break;
    case Reading::Weapon:
      readSlotField(player::weapon, 4);
      v.weapon = s_.final;
      break;
    case Reading::Ammo:
      // Weapon 0 has no ammunition to count; other weapons are unknown guns.
      if (!isNumberedWeapon(v.weapon)) break;
      s_.adres = static_cast<std::int32_t>(gamelink::ammoAddress(*set_, s_.i, v.weapon - 1));
      readAt(static_cast<gamelink::Address>(s_.adres), 4);
      v.rounds = v.weapon == 5 ? gamelink::toasterRounds(s_.final) : s_.final;
      break;
    case Reading::Character:
      readSlotField(player::character, 4);
      v.character = s_.final;
      break;
    case Reading::FlyMode:
      readSlotField(player::flyMode, 4);
      v.flyMode = s_.final;
      break;
    case Reading::Column:
      if (!readSlotField(player::posX, 4)) break;
      v.column = gamelink::tileIndex(s_.final);
      readAt(set_->levelWidth, 4);
      v.levelWidth = s_.final;
      break;
    case Reading::Row:
      if (!readSlotField(player::posY, 4)) break;
      v.row = gamelink::tileIndex(s_.final);
      readAt(set_->levelHeight, 4);
      v.levelHeight = s_.final;
      break;
    case Reading::Name:
      v.name = readNameForRules();
      break;
  }
}

bool ScanRun::readSlotField(const gamelink::Field& field, int width) {
  s_.adres = static_cast<std::int32_t>(gamelink::slotAddress(*set_, s_.i, field));
  return readAt(static_cast<gamelink::Address>(s_.adres), width);
}

bool ScanRun::readAt(gamelink::Address address, int width) {
  const bool read = gamelink::ReadGameMemory(system_, s_.link.phandle, address, width, s_.final);
  if (!read) readFailed_ = true;
  return read;
}

std::string ScanRun::readNameForRules() {
  // From 0, as the listed name is read: a first read that fails reads no name.
  s_.final = 0;
  std::string name;
  const gamelink::Address first = gamelink::slotAddress(*set_, s_.i, player::name);
  for (int k = 0; k < kNameBytesForRules; ++k) {
    s_.adres = static_cast<std::int32_t>(first + static_cast<gamelink::Address>(k));
    if (!readAt(first + static_cast<gamelink::Address>(k), 1) || s_.final == 0) break;
    name += static_cast<char>(s_.final);
  }
  return name;
}

std::string ScanRun::readNameForList() {
  // Every byte of the field counts; zero bytes inside the name are passed
  // over. A byte the game did not give ends the name: the caught player is
  // listed by what could be read of it, without the last letter repeated.
  s_.final = 0;
  std::string name;
  const gamelink::Address first = gamelink::slotAddress(*set_, s_.i, player::name);
  for (int k = 0; k < gamelink::kNameBytes; ++k) {
    s_.adres = static_cast<std::int32_t>(first + static_cast<gamelink::Address>(k));
    const auto address = first + static_cast<gamelink::Address>(k);
    if (!gamelink::ReadGameMemory(system_, s_.link.phandle, address, 1, s_.final)) break;
    if (s_.final != 0) name += static_cast<char>(s_.final);
  }
  return name;
}

void ScanRun::listCheater() {
  s_.chnamer = readNameForList();
  if (s_.chnamer.empty()) s_.chnamer = "<failed to add>";
  guard_.txtName.setText(s_.chnamer);
  guard_.DonT.setNumber(s_.chtype);
  settings_.AddCheater();
}

// Takes away what the player cheated with and puts him on tile 1, 1.
void ScanRun::clearThings() {
  writeSlotField(player::hearts, 3);
  writeSlotField(player::coins, 0);
  writeSlotField(player::food, 0);
  writeSlotField(player::shield, 0);
  for (int entry = 0; entry < kResetAmmoEntries; ++entry) {
    s_.adres = static_cast<std::int32_t>(gamelink::ammoAddress(*set_, s_.i, entry));
    writeAt(static_cast<gamelink::Address>(s_.adres), 0);
  }
  writeSlotField(player::weapon, 0);
  writeSlotField(player::flyMode, 0);
  writeSlotField(player::character, set_->resetCharacter);
  writeSlotField(player::posX, gamelink::kUnitsPerTile);
  writeSlotField(player::posY, gamelink::kUnitsPerTile);
}

void ScanRun::writeSlotField(const gamelink::Field& field, std::int32_t value) {
  s_.adres = static_cast<std::int32_t>(gamelink::slotAddress(*set_, s_.i, field));
  writeAt(static_cast<gamelink::Address>(s_.adres), value);
}

void ScanRun::writeAt(gamelink::Address address, std::int32_t value) {
  gamelink::WriteGameMemory(system_, s_.link.phandle, address, value, 4);
}

void ScanRun::detach() {
  gamelink::DetachGame(system_, s_.link.phandle);
  run_.openHandle = 0;
}

void ScanRun::endSession() {
  guard_.HaltGuard();
  guard_.unload();
}

// A run that could not read the game acts on nobody. A window whose memory
// stays out of reach (the game's process is ending, or another program
// guards it) is no game to guard: rather than show "ON GUARD" while nothing
// is watched, the session stops once the reads have failed in every run for a
// while, and the host is told why. One failed run among good ones is the
// moment a game ends, and the next run sees to it.
void ScanRun::endUnread() {
  detach();
  const std::int64_t now = program_.toolkit.milliseconds();
  if (!guard_.unreadableSince) guard_.unreadableSince = now;
  ++guard_.unreadableRuns;
  if (guard_.unreadableRuns < kUnreadableRunsToStop ||
      now - *guard_.unreadableSince < kUnreadableMsToStop) {
    return;
  }
  endSession();
  settings_.GameUnreadable();
}

}  // namespace

void CheatScan(Program& program) {
  // A cheater handed over and not yet punished: the punishment works with
  // this session's handle and chat line, so nothing may come between.
  if (program.form3.handOffPending()) return;
  RoutineRun run("sub =Timer1_timer - ");
  ScanState state;
  run.values = [&] {
    return std::vector<ReportValue>{
        {", ver =", reportNumber(program.form1.Combo1.listIndex())},
        {", hwnd =", reportNumber(state.link.hwnd)},
        {", pid =", reportNumber(state.link.pid)},
        {", phandle =", reportNumber(state.link.phandle)},
        {", adres =", reportNumber(state.adres)},
        {", final =", reportNumber(state.final)},
        {", i =", reportNumber(state.i)},
        {", cheat =", reportTruth(state.cheat)},
        {", chnamer =", state.chnamer},
        {", chtype =", reportNumber(state.chtype)},
    };
  };
  run.beforeReport = [&] {
    if (state.chnamer.empty()) state.chnamer = "none";
  };
  runInFailureFrame(program, run, [&] { ScanRun(program, run, state).go(); });
}

}  // namespace quellmark
