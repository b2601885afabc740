#include "guard/punishment.h"

#include <array>
#include <optional>
#include <span>

#include "common/runtime_error.h"
#include "gamelink/address_set.h"
#include "gamelink/chat_line_copy.h"
#include "gamelink/game_link.h"
#include "guard/failure_frame.h"
#include "guard/guard_session.h"
#include "ui/program.h"

namespace quellmark {

namespace {

// The values of one run, as the error report names them.
struct PunishmentState {
  platform::Handle phandle = 0;  // taken over from PHandTXT
  std::int32_t adres = 0;        // the next command byte
  std::int32_t adress = 0;       // the next byte to clear
  std::uint8_t plnm = 0;         // the last slot digit written
  std::uint8_t e = 0;            // bytes cleared
  std::int32_t katdog = 0;       // the foreground window seen by the window check
};

// Bytes 1 to 58 of the chat line hold the command; byte 0 is written last,
// when the whole command is in place. Nothing after byte 58 is touched.
constexpr int kClearedBytes = gamelink::kChatLineBytes - 1;
// What the game keeps in letcount before a command is typed in.
constexpr std::int32_t kLetcount = 10;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::array<std::uint8_t, 5> kKickWord = {'k', 'i', 'c', 'k', ' '};
constexpr std::array<std::uint8_t, 4> kBanWord = {'b', 'a', 'n', ' '};

// Held while Enter goes in, these keys join it: Alt+Enter switches a DirectDraw
// game between window and full screen, and none of them sends the chat line.
constexpr int kModifierKeys[] = {platform::kVkMenu, platform::kVkControl, platform::kVkShift,
                                 platform::kVkLeftWindows, platform::kVkRightWindows};

// Why a run typed nothing, as the host reads it after "Could not kick NAME: ",
// and what he can do about it.
struct Unpunished {
  const char* why;
  const char* advice;
};
constexpr Unpunished kNotInFront{"the game was not in front",
                                 "Keep the game in front while you host."};
constexpr Unpunished kMinimized{"the game's window is minimized",
                                "Keep the game's window open while you host."};
constexpr Unpunished kKeyHeld{"Alt, Ctrl, Shift or a Windows key was held down",
                              "Let go of these keys while you host."};
constexpr Unpunished kEnterBlocked{
    "Windows did not let the Enter key through",
    "Close the program that blocks the keyboard and mouse."};
constexpr Unpunished kNotWritten{"the command could not be written into the game's chat line",
                                 "Check that the game still runs."};
constexpr Unpunished kNotRead{"the game's chat line could not be read",
                              "Check that the game still runs."};
constexpr Unpunished kLineInUse{"the game's chat line was in use",
                                "Let the chat line be while Quellmark guards."};

class PunishmentRun {
 public:
  PunishmentRun(Program& program, RoutineRun& run, PunishmentState& state)
      : program_(program),
        guard_(program.form3),
        settings_(program.form1),
        system_(program.system),
        run_(run),
        s_(state) {}

  void go();
  void goOnAfterHeldKeys();
  void watchForTheCommandTaken();

 private:
  void takeHandle();
  bool gameWindowInFront();
  const Unpunished* whyGameTakesNoKeys();
  bool keepChatLine();
  bool writeCommand();
  ChatLineCopy commandLine(const gamelink::AddressSet& set);
  bool modifierKeyHeld();
  const Unpunished* whyChatLineIsNotTheCommand();
  void pressEnterOnceKeysAreUp();
  void pressEnter();
  void afterEnterWentIn();
  void endAfterEnter();
  void giveUp(const Unpunished& reason);
  void endSilently();
  void endUnpunished(const Unpunished& reason);
  bool desktopAwayAtThePress();
  bool sessionAwayAtTheKick();
  bool writeByte(std::int32_t address, std::uint8_t value);
  bool writeCommandWord(std::span<const std::uint8_t> word);
  bool writeSlotDigits(const std::string& slot);

  Program& program_;
  Form3& guard_;
  Form1& settings_;
  platform::System& system_;
  RoutineRun& run_;
  PunishmentState& s_;
  platform::Handle game_ = 0;
  std::uint16_t enterScanCode_ = 0;
};

void PunishmentRun::go() {
  run_.setStep("Upper part");
  guard_.Timer2.setEnabled(false);
  takeHandle();

  if (!gameWindowInFront()) return;
  if (!keepChatLine()) return giveUp(kNotRead);
  // Enter submits whatever the chat line holds: after a write that did not
  // land, that may be half a command, or a line the host was typing.
  if (!writeCommand()) return giveUp(kNotWritten);
  pressEnterOnceKeysAreUp();
}

// A tick of Timer6: the command is in the chat line, the keys were held.
void PunishmentRun::goOnAfterHeldKeys() {
  run_.setStep("held keys");
  guard_.Timer6.setEnabled(false);
  takeHandle();
  if (modifierKeyHeld()) {
    if (program_.toolkit.milliseconds() - guard_.keysHeldSince >= kHeldKeysWaitMs) {
      // What is in front now tells a host at a locked desktop from one who
      // holds a key.
      s_.katdog = system_.foregroundWindow();
      return giveUp(kKeyHeld);
    }
    // The handle goes back to the wait.
    run_.openHandle = 0;
    guard_.Timer6.setEnabled(true);
    return;
  }
  game_ = system_.findWindow(gamelink::kGameWindowClass, nullptr);
  if (game_ == 0) return endSilently();
  enterScanCode_ = system_.scanCodeOf(platform::kVkReturn);
  pressEnter();
}

void PunishmentRun::takeHandle() {
  s_.phandle = guard_.PHandTXT.number();
  run_.openHandle = s_.phandle;
}

bool PunishmentRun::keepChatLine() {
  const std::optional<ChatLineCopy> copy =
      CopyChatLine(system_, s_.phandle, gamelink::addressSet(settings_.gameVersion()));
  if (!copy) return false;
  guard_.keepChatLine(*copy);
  return true;
}

bool PunishmentRun::writeCommand() {
  const gamelink::AddressSet& set = gamelink::addressSet(settings_.gameVersion());
  const auto chat = static_cast<std::int32_t>(set.chatBuffer);
  s_.adres = chat + 1;
  s_.adress = chat + 1;
  if (!gamelink::WriteGameMemory(system_, s_.phandle, set.letcount, kLetcount, 2)) return false;
  for (s_.e = 0; s_.e < kClearedBytes; ++s_.e) {
    if (!writeByte(s_.adress, 0)) return false;
    ++s_.adress;
  }
  bool written = false;
  if (settings_.Combo3.listIndex() == 0) {
    run_.setStep("kick");
    written = writeCommandWord(kKickWord);
  } else {
    run_.setStep("ban");
    written = writeCommandWord(kBanWord);
  }
  if (!written || !writeSlotDigits(guard_.Itxt.text())) return false;
  run_.setStep("Lower part");
  if (!writeByte(chat, kSpace)) return false;
  guard_.commandWritten = commandLine(set);
  return true;
}

// The chat line as the command's writes leave it, to hold the line against
// right before Enter.
ChatLineCopy PunishmentRun::commandLine(const gamelink::AddressSet& set) {
  ChatLineCopy line;
  line.lineAt = set.chatBuffer;
  line.letcountAt = set.letcount;
  line.letcount = {static_cast<std::uint8_t>(kLetcount & 0xFF),
                   static_cast<std::uint8_t>(kLetcount >> 8)};
  std::size_t at = 0;
  line.line[at++] = kSpace;
  const std::span<const std::uint8_t> word =
      settings_.Combo3.listIndex() == 0 ? std::span<const std::uint8_t>(kKickWord) : kBanWord;
  for (std::uint8_t letter : word) line.line[at++] = letter;
  const std::string slot = guard_.Itxt.text();
  for (std::size_t k = 0; k < slot.size() && k < 2; ++k)
    line.line[at++] = static_cast<std::uint8_t>(slot[k]);
  return line;
}

// The command must reach the game's own chat line: Enter goes to whatever
// window is in front, and pressed anywhere else it would confirm a dialog or
// send a line in another program.
bool PunishmentRun::gameWindowInFront() {
  game_ = system_.findWindow(gamelink::kGameWindowClass, nullptr);
  if (game_ == 0) {
    endSilently();
    return false;
  }
  s_.katdog = system_.foregroundWindow();
  // A locked or disconnected desktop lets no window come to the front and no
  // key go in, whatever window the system still names.
  if (s_.katdog != game_ || sessionAwayAtTheKick()) {
    giveUp(system_.windowMinimized(game_) ? kMinimized : kNotInFront);
    return false;
  }
  if (const Unpunished* why = whyGameTakesNoKeys()) {
    giveUp(*why);
    return false;
  }
  return true;
}

// A game in front may still take no keys: minimized (by the host, or by
// Alt+Tab out of full screen) it is not played, gets Enter as a system key,
// submits nothing, and the command waits in its chat line for the host's own
// next Enter, when the slot may be someone else's. Restoring it instead
// would switch a full-screen game's display mode under the host's hands.
// A restored game in front with no focus window is another matter: Windows
// sets the focus in the default handling of the activation, so such a game
// handles its activation itself and reads its keys through DirectInput, raw
// input or GetAsyncKeyState, which the synthetic Enter feeds; reading
// WM_KEYDOWN it could not be played at all. Null when the game takes keys.
const Unpunished* PunishmentRun::whyGameTakesNoKeys() {
  if (system_.windowMinimized(game_)) return &kMinimized;
  return nullptr;
}

// Enter as a keyboard's: games that read the keyboard through DirectInput or
// raw input go by the scan code. A host who plays holds Shift, Ctrl or Alt
// often and for a moment: the kick waits on Timer6 until they are let go,
// with the scan off meanwhile as during any punishment.
void PunishmentRun::pressEnterOnceKeysAreUp() {
  enterScanCode_ = system_.scanCodeOf(platform::kVkReturn);
  if (modifierKeyHeld()) {
    // The line is held against the command as written: one that differs
    // already was typed into between the writes and now.
    if (const Unpunished* why = whyChatLineIsNotTheCommand()) return giveUp(*why);
    guard_.keysHeldSince = program_.toolkit.milliseconds();
    run_.openHandle = 0;  // the wait holds it now
    guard_.Timer6.setEnabled(true);
    return;
  }
  pressEnter();
}

// The game must still be in front the moment Enter goes in, since the command
// took a while to write; and the system may refuse it, which it says only by
// the count.
void PunishmentRun::pressEnter() {
  const platform::KeyInput enter[] = {
      {platform::kVkReturn, enterScanCode_, 0},
      {platform::kVkReturn, enterScanCode_, platform::kKeyEventKeyUp},
  };
  s_.katdog = system_.foregroundWindow();
  // The session may have gone while the keys were held: a locked desktop
  // that still names the game takes no key.
  if (s_.katdog != game_ || sessionAwayAtTheKick()) {
    return giveUp(system_.windowMinimized(game_) ? kMinimized : kNotInFront);
  }
  if (const Unpunished* why = whyGameTakesNoKeys()) return giveUp(*why);
  // The game reads its line beside this program: the host may have typed
  // into it, or sent it, since the command went in. Enter would then send
  // his text and the command run together, or his line alone.
  if (const Unpunished* why = whyChatLineIsNotTheCommand()) return giveUp(*why);
  const std::uint32_t taken = system_.sendInput(enter);
  if (taken == 0) return giveUp(kEnterBlocked);
  // The press went in: the game submits the line whenever it reads the key,
  // so what it holds is the game's now, even when the release was refused.
  if (taken < std::size(enter)) {
    guard_.forgetChatLine();
    return endUnpunished(kEnterBlocked);
  }
  guard_.notices.countPunished();
  guard_.notices.desktopFoundBack();
  afterEnterWentIn();
}

// What the host had typed goes back into the line once the game has taken
// the command, so that his own Enter sends his message; a line he had left
// empty needs nothing. Until then the line is the game's: put back over a
// command not yet taken, it would undo the kick or send half of it.
void PunishmentRun::afterEnterWentIn() {
  const std::optional<ChatLineCopy> host = guard_.takeChatLine();
  if (!host || ChatLineEmpty(*host)) return endAfterEnter();
  guard_.hostLineAfterEnter = *host;
  // A game that reads the key at once has taken the line already.
  if (guard_.PutHostLineBackOnceTaken()) return endAfterEnter();
  guard_.enterPressedAt = program_.toolkit.milliseconds();
  run_.openHandle = 0;  // the watch holds it now
  guard_.Timer7.setEnabled(true);
}

// A tick of Timer7: Enter has gone in, the host's line waits to go back.
void PunishmentRun::watchForTheCommandTaken() {
  run_.setStep("after Enter");
  guard_.Timer7.setEnabled(false);
  takeHandle();
  if (guard_.PutHostLineBackOnceTaken()) return endAfterEnter();
  if (program_.toolkit.milliseconds() - guard_.enterPressedAt >= kCommandTakenWaitMs) {
    // Never taken: the command stays for the game to take, and the host's
    // line cannot go back over it.
    guard_.hostLineAfterEnter.reset();
    return endAfterEnter();
  }
  run_.openHandle = 0;
  guard_.Timer7.setEnabled(true);
}

void PunishmentRun::endAfterEnter() {
  gamelink::DetachGame(system_, s_.phandle);
  run_.openHandle = 0;
  guard_.Timer5.setEnabled(true);
}

// Null while the line holds just what the command left there; a line that
// cannot be read is told as such, not as one the host typed in.
const Unpunished* PunishmentRun::whyChatLineIsNotTheCommand() {
  const std::optional<ChatLineCopy> now =
      CopyChatLine(system_, s_.phandle, gamelink::addressSet(settings_.gameVersion()));
  if (!now) return &kNotRead;
  return SameChatLine(*now, guard_.commandWritten) ? nullptr : &kLineInUse;
}

// Every key is asked about, so that each run makes the same calls.
bool PunishmentRun::modifierKeyHeld() {
  bool held = false;
  for (int key : kModifierKeys) held = system_.keyDown(key) || held;
  return held;
}

// The kick is given up. A game that has gone meanwhile, its window with it,
// ends the session as a game gone does, with nothing more tried; otherwise a
// chat line written is put back as it was.
void PunishmentRun::giveUp(const Unpunished& reason) {
  if (system_.findWindow(gamelink::kGameWindowClass, nullptr) == 0) return endSilently();
  guard_.PutChatLineBack();
  endUnpunished(reason);
}

// The game's window may be missing for one look while its process lives (a
// display mode change): the line goes back through the handle still open,
// and a game that has really ended lets the write fail, harmlessly.
void PunishmentRun::endSilently() {
  guard_.PutChatLineBack();
  gamelink::DetachGame(system_, s_.phandle);
  run_.openHandle = 0;
  // All this run knows is that the window was not there when it looked.
  EndGuardingBecause(program_, kEndedGameWindowNotFound);
}

// The cheater goes unpunished by this run, as when the game is not in front:
// nothing is pressed, the handle is closed and the scan runs again, which
// catches him if he cheats on. The host is told why, since "ERROR" alone
// says nothing, and the guard window often sits in the tray. A host away
// from a locked desktop hears of all such cheaters at once when he is back.
void PunishmentRun::endUnpunished(const Unpunished& reason) {
  gamelink::DetachGame(system_, s_.phandle);
  run_.openHandle = 0;
  guard_.Timer5.setEnabled(true);
  guard_.notices.countUnpunished();
  if (desktopAwayAtThePress()) {
    guard_.Label2.setCaption(kLocked);
    guard_.notices.countUnpressed(guard_.txtName.text());
    return;
  }
  guard_.notices.desktopFoundBack();
  guard_.Label2.setCaption(kError);
  const char* action = settings_.Combo3.listIndex() == 0 ? "kick" : "ban";
  guard_.notices.tellOfUnpunished(action, guard_.txtName.text(), reason.why, reason.advice);
}

// The notifications do not come for a session locked before guarding began,
// so the desktop itself is asked. No window in front says nothing by itself:
// Windows names none while another desktop takes the input, but also for a
// moment while a window is losing activation on the host's own desktop. No
// window is in front either just after the game's own went, and then it is
// the game that is away, not the host.
// Only WTS_SESSION_UNLOCK clears a lock heard of, and one missed would
// leave every kick unpressed for good. The game in front (the caller has
// seen to that) on our own, connected input desktop is the host back.
bool PunishmentRun::sessionAwayAtTheKick() {
  if (!guard_.notices.sessionAway()) return false;
  if (!system_.inputDesktopIsOurs() || !system_.sessionConnected()) return true;
  guard_.notices.sessionFoundBack();
  return false;
}

bool PunishmentRun::desktopAwayAtThePress() {
  if (guard_.notices.sessionAway()) return true;
  if (s_.katdog == 0 && system_.findWindow(gamelink::kGameWindowClass, nullptr) == 0) return false;
  // A disconnected session's input desktop opens as ours all the same.
  if (system_.inputDesktopIsOurs() && system_.sessionConnected()) return false;
  guard_.notices.desktopFoundAway();
  return true;
}

bool PunishmentRun::writeByte(std::int32_t address, std::uint8_t value) {
  return gamelink::WriteGameMemory(system_, s_.phandle, static_cast<gamelink::Address>(address),
                                   value, 1);
}

bool PunishmentRun::writeCommandWord(std::span<const std::uint8_t> word) {
  for (std::uint8_t letter : word) {
    if (!writeByte(s_.adres, letter)) return false;
    ++s_.adres;
  }
  return true;
}

// One or two digits; a slot number has no more.
bool PunishmentRun::writeSlotDigits(const std::string& slot) {
  if (slot.empty()) throw tk::invalidProcedureCall();
  s_.plnm = static_cast<std::uint8_t>(slot[0]);
  if (!writeByte(s_.adres, s_.plnm)) return false;
  if (slot.size() == 1) return true;
  ++s_.adres;
  s_.plnm = static_cast<std::uint8_t>(slot[1]);
  return writeByte(s_.adres, s_.plnm);
}

std::vector<ReportValue> punishmentValues(Program& program, const PunishmentState& state) {
  const gamelink::AddressSet& set = gamelink::addressSet(program.form1.gameVersion());
  return {
      {", action =", reportNumber(program.form1.Combo3.listIndex())},
      {", phandle =", program.form3.PHandTXT.text()},
      {", adres =", reportNumber(state.adres)},
      {", adress =", reportNumber(state.adress)},
      {", letcount =", reportNumber(set.letcount)},
      {", plnm =", reportNumber(state.plnm)},
      {", e =", reportNumber(state.e)},
      {", katdog =", reportNumber(state.katdog)},
  };
}

}  // namespace

void Punishment(Program& program) {
  RoutineRun run("sub =Timer2_timer - ");
  PunishmentState state;
  run.values = [&] { return punishmentValues(program, state); };
  runInFailureFrame(program, run, [&] { PunishmentRun(program, run, state).go(); });
}

void PunishmentAfterEnter(Program& program) {
  RoutineRun run("sub =Timer7_timer - ");
  PunishmentState state;
  run.values = [&] { return punishmentValues(program, state); };
  runInFailureFrame(program, run,
                    [&] { PunishmentRun(program, run, state).watchForTheCommandTaken(); });
}

void PunishmentAfterHeldKeys(Program& program) {
  RoutineRun run("sub =Timer6_timer - ");
  PunishmentState state;
  run.values = [&] { return punishmentValues(program, state); };
  runInFailureFrame(program, run, [&] { PunishmentRun(program, run, state).goOnAfterHeldKeys(); });
}

}  // namespace quellmark
