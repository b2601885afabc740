// The punishment of a cheater the scan handed over: the chat command written
// byte for byte, Enter, and every way out of a run.

#include "guard/punishment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/runtime_error.h"
#include "guard/cheat_scan.h"
#include "guard/failure_frame.h"
#include "guard/guard_session.h"
#include "tests/unit/punishment_fixture.h"

namespace quellmark::testing {
namespace {

struct ChatCase {
  const char* what;
  int slot;
  int action;  // 0 Kick, 1 Ban
  std::vector<std::uint8_t> bytes0to8;
};

TEST_F(PunishmentTest, TheChatLineHoldsTheCommandByteForByte) {
  const ChatCase cases[] = {
      {"kick slot 7", 7, 0, {0x20, 'k', 'i', 'c', 'k', 0x20, '7', 0, 0}},
      {"kick slot 12", 12, 0, {0x20, 'k', 'i', 'c', 'k', 0x20, '1', '2', 0}},
      {"ban slot 7", 7, 1, {0x20, 'b', 'a', 'n', 0x20, '7', 0, 0, 0}},
  };
  for (const ChatCase& c : cases) {
    SCOPED_TRACE(c.what);
    form1.Combo3.setListIndex(c.action);
    catchCheater(c.slot);
    const std::vector<std::uint8_t> before = chatState();
    punish();
    std::vector<std::uint8_t> expected = c.bytes0to8;
    expected.resize(gamelink::kChatLineBytes, 0);
    expected.resize(80, kUntouched);  // nothing after byte 58 is touched
    expected.insert(expected.end(), {10, 0, kUntouched, kUntouched});
    EXPECT_EQ(lineAtEnter, expected);
    // Taken by the game, the line holds again what the host had typed.
    EXPECT_EQ(chatState(), before);
    ASSERT_FALSE(server.carriedOut.empty());
    EXPECT_EQ(server.carriedOut.back(),
              (c.action == 0 ? "kick " : "ban ") + std::to_string(c.slot));
    EXPECT_FALSE(server.seated(c.slot));
  }
}

TEST_F(PunishmentTest, WritesLetcountTheClearingTheCommandAndByteZeroThenPressesEnter) {
  catchCheater(7);
  std::size_t writesBeforeEnter = 0;
  std::vector<platform::FakeWrite> written;
  system.onEnter = [&, takeLine = system.onEnter](platform::Handle foreground) {
    written = system.takeWriteRecords();
    writesBeforeEnter = written.size();
    takeLine(foreground);
  };
  punish();
  const gamelink::Address chat = server.set().chatBuffer;
  std::vector<platform::FakeWrite> expected = {{server.set().letcount, {10, 0}}};
  for (gamelink::Address byte = 1; byte <= 58; ++byte) expected.push_back({chat + byte, {0}});
  const std::uint8_t command[] = {'k', 'i', 'c', 'k', ' ', '7'};
  for (gamelink::Address k = 0; k < 6; ++k) expected.push_back({chat + 1 + k, {command[k]}});
  expected.push_back({chat, {0x20}});
  EXPECT_EQ(written, expected);
  EXPECT_EQ(writesBeforeEnter, expected.size());
  // After Enter, once the game has taken the line, only the host's line and
  // letcount go back.
  EXPECT_EQ(system.takeWriteRecords(),
            (std::vector<platform::FakeWrite>{
                {chat, std::vector<std::uint8_t>(gamelink::kChatLineBytes, kUntouched)},
                {server.set().letcount, {kUntouched, kUntouched}}}));
  EXPECT_EQ(system.enterPresses().size(), 1u);
}

TEST_F(PunishmentTest, EnterGoesInAsAKeyboardsWithItsScanCode) {
  catchCheater(7);
  punish();
  // Press and release, each with the virtual key and the scan code, as a
  // game reading the keyboard by scan codes (DirectInput, raw input) needs.
  const platform::KeyInput press{platform::kVkReturn, 0x1C, 0};
  const platform::KeyInput release{platform::kVkReturn, 0x1C, platform::kKeyEventKeyUp};
  EXPECT_EQ(system.keyEvents(), (std::vector<platform::FakeKeyEvent>{{press, server.window},
                                                                     {release, server.window}}));
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 7"});
}

// What each way of typing nothing leaves: "ERROR", the handle closed, nothing
// pressed, the scan again in 151 ms, and the host told why.
struct NotPressedCase {
  const char* what;
  std::function<void(platform::FakeSystem&)> arrange;
  const char* why;
};

TEST_F(PunishmentTest, WhatCannotGoInOnlyIntoTheGameIsNotPressedAtAll) {
  const platform::Handle other = system.addWindow("Notepad", "Untitled", 300);
  const NotPressedCase cases[] = {
      // The game was in front at the window check, and lost it while the
      // command was being written.
      {"another window in front just before Enter",
       [other](platform::FakeSystem& system) {
         system.onCall = [&system, other](platform::SystemCall call) {
           if (call == platform::SystemCall::KeyDown) system.setForeground(other);
         };
       },
       "the game was not in front"},
      // The host minimized the game, or left its full screen with Alt+Tab,
      // while the command was being written; it stays in front.
      {"the game minimized just before Enter",
       [](platform::FakeSystem& system) {
         system.onCall = [&system](platform::SystemCall call) {
           if (call == platform::SystemCall::KeyDown) {
             system.setWindowMinimized(system.findWindow("DDWndClass", nullptr), true);
           }
         };
       },
       "the game's window is minimized"},
      // Alt+Tab out of a full-screen game minimizes it and puts the other
      // window in front: the minimizing is what the host is told of.
      {"the game minimized and another window in front just before Enter",
       [other](platform::FakeSystem& system) {
         system.onCall = [&system, other](platform::SystemCall call) {
           if (call == platform::SystemCall::KeyDown) {
             system.setWindowMinimized(system.findWindow("DDWndClass", nullptr), true);
             system.setForeground(other);
           }
         };
       },
       "the game's window is minimized"},
      {"SendInput takes neither event",
       [](platform::FakeSystem& system) { system.faults.inputsTaken = 0; },
       "Windows did not let the Enter key through"},
      {"SendInput takes the press only",
       [](platform::FakeSystem& system) { system.faults.inputsTaken = 1; },
       "Windows did not let the Enter key through"},
  };
  for (const NotPressedCase& c : cases) {
    SCOPED_TRACE(c.what);
    catchCheater(7);
    const platform::Handle handle = guard().PHandTXT.number();
    const std::size_t flashes = system.flashes().size();
    const std::size_t keyEvents = system.keyEvents().size();
    hostTyping();
    const std::vector<std::uint8_t> before = chatState();
    c.arrange(system);
    punish();
    system.onCall = nullptr;
    const std::size_t taken =
        system.faults.inputsTaken < 0 ? 0u : static_cast<std::size_t>(system.faults.inputsTaken);
    // A press that went in alone still sends the line; the run cannot know,
    // and leaves the line to the game. Otherwise the host's line is back.
    EXPECT_EQ(server.carriedOut.size(), taken >= 1 ? 1u : 0u);
    if (taken == 0) {
      EXPECT_EQ(chatState(), before);
    }
    EXPECT_EQ(guard().Label2.caption(), "ERROR");
    EXPECT_FALSE(system.handleOpen(handle));
    EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
    // Not in the tray, the guard window flashes; the text goes into a balloon
    // only from the tray.
    ASSERT_EQ(system.flashes().size(), flashes + 1);
    EXPECT_EQ(system.flashes().back(), (platform::FakeFlash{guard().handle(), 0xF}));
    // Nothing went in, or only what the system took of it.
    EXPECT_EQ(system.keyEvents().size(), keyEvents + taken);
    // Once nothing is in the way, the next cheat of his is punished.
    system.keysHeld.clear();
    system.faults.inputsTaken = -1;
    system.setWindowMinimized(server.window, false);
    system.setForeground(server.window);
    server.carriedOut.clear();
    server.seat(7, "Cheater");
    server.set32(7, player::hearts, 7);
    toolkit.advance(151 + 53);
    EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 7"});
    server.carriedOut.clear();
    guard().HaltGuard();
    system.takeWriteRecords();
  }
}

TEST_F(PunishmentTest, ANormalRunClosesTheHandleAndScansAgain151MsLater) {
  catchCheater(7);
  const platform::Handle handle = guard().PHandTXT.number();
  punish();
  EXPECT_FALSE(system.handleOpen(handle));
  EXPECT_FALSE(guard().Timer2.enabled());
  EXPECT_TRUE(guard().Timer5.enabled());
  EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
  EXPECT_EQ(guard().Label2.caption(), "SECURING");
  toolkit.advance(151);
  EXPECT_EQ(guard().Label2.caption(), "ON GUARD");
  EXPECT_TRUE(guard().Timer1.enabled());  // the scan guards on
}

TEST_F(PunishmentTest, OnlyTheFirstTwoCharactersOfTheSlotAreWritten) {
  catchCheater(7);
  guard().Itxt.setText("123");
  punish();
  EXPECT_EQ(std::vector<std::uint8_t>(lineAtEnter.begin(), lineAtEnter.begin() + 9),
            (std::vector<std::uint8_t>{0x20, 'k', 'i', 'c', 'k', 0x20, '1', '2', 0}));
}

struct ErrorLineCase {
  int version;  // 0 "1.23", 1 "1.24 (TSF)"
  int action;
  const char* letcount;
};

TEST_F(PunishmentTest, AnEmptySlotTextIsARunTimeErrorWithItsLine) {
  const ErrorLineCase cases[] = {
      {0, 0, "6095148"}, {0, 1, "6095148"}, {1, 0, "6240076"}, {1, 1, "6240076"}};
  for (const ErrorLineCase& c : cases) {
    const int action = c.action;
    SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(action));
    if (c.version != server.version()) {
      system.endGame();  // the game of the other version takes its place
      server.run(c.version);
    }
    form1.Combo3.setListIndex(action);
    catchCheater(7);
    guard().Itxt.setText("");
    const std::string phandle = guard().PHandTXT.text();
    std::string line;
    toolkit.onModal = [&](tk::Form&) {
      line = program.form4.Text1.text();
      EXPECT_EQ(system.openHandleCount(), 0);
      program.form4.userClose();
    };
    punish();
    const std::int32_t chat = static_cast<std::int32_t>(server.set().chatBuffer);
    EXPECT_EQ(line, std::string("sub =Timer2_timer - ") + (action == 0 ? "kick" : "ban") +
                        ", error number =5, error type =Invalid procedure call or argument"
                        ", action =" +
                        std::to_string(action) + ", phandle =" + phandle +
                        ", adres =" + std::to_string(chat + (action == 0 ? 6 : 5)) +
                        ", adress =" + std::to_string(chat + 59) + ", letcount =" + c.letcount +
                        ", plnm =0, e =58, katdog =" + std::to_string(server.window));
    EXPECT_EQ(guard().Label2.caption(), "ERROR");
    EXPECT_TRUE(system.enterPresses().empty());
    guard().load();
    guard().HaltGuard();
  }
}

TEST_F(PunishmentTest, WithAnotherWindowInFrontNothingIsWrittenAndTheScanTriesAgain) {
  const platform::Handle other = system.addWindow("Notepad", "Untitled", 300);
  for (int idle : {0, 1}) {
    SCOPED_TRACE(idle == 1 ? "idle server" : "no idle server");
    form1.Check1.setValue(idle);
    catchCheater(7);
    const platform::Handle handle = guard().PHandTXT.number();
    const std::size_t presses = system.enterPresses().size();
    system.setForeground(other);
    punish();
    EXPECT_EQ(guard().Label2.caption(), "ERROR");
    EXPECT_TRUE(system.takeWriteRecords().empty());
    EXPECT_EQ(system.enterPresses().size(), presses);
    EXPECT_FALSE(system.handleOpen(handle));
    EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
    // The player was reset, not kicked; once the game is in front again,
    // the next cheat of his is caught and punished.
    system.setForeground(server.window);
    server.set32(7, player::hearts, 7);
    toolkit.advance(151 + 53);
    EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 7"});
    server.carriedOut.clear();
    guard().HaltGuard();
    system.takeWriteRecords();
  }
}

// A minimized game in front gets Enter as a system key and submits nothing:
// the command would wait in its chat line for the host's own next Enter,
// when the slot may be someone else's.
TEST_F(PunishmentTest, AMinimizedGameInFrontIsNeitherWrittenToNorPressed) {
  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"minimized", [this](bool on) { system.setWindowMinimized(server.window, on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    catchCheater(7);
    hostTyping();
    const std::vector<std::uint8_t> before = chatState();
    const platform::Handle handle = guard().PHandTXT.number();
    const std::size_t keyEvents = system.keyEvents().size();
    c.set(true);
    ASSERT_EQ(system.foregroundWindow(), server.window);
    punish();
    EXPECT_TRUE(system.takeWriteRecords().empty());
    EXPECT_EQ(chatState(), before);
    EXPECT_EQ(system.keyEvents().size(), keyEvents);  // no key of any kind
    EXPECT_TRUE(server.carriedOut.empty());
    EXPECT_EQ(guard().Label2.caption(), "ERROR");
    EXPECT_FALSE(system.handleOpen(handle));
    EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
    // Back in the game, the host cheats on: he is caught again and kicked.
    c.set(false);
    server.set32(7, player::hearts, 7);
    toolkit.advance(151 + 53);
    EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 7"});
    server.carriedOut.clear();
    guard().HaltGuard();
    system.takeWriteRecords();
  }
}

struct FailedWriteCase {
  const char* what;
  int writesThatLand;  // of letcount, the 58 cleared bytes, "kick 7" and byte 0
};

// Enter would submit whatever the chat line holds then: half a command, or
// what the host was typing. The run ends as when the game is not in front,
// and puts the line back as the host had it.
TEST_F(PunishmentTest, AfterAWriteThatFailedNoEnterIsPressedAndTheChatLineIsBack) {
  const FailedWriteCase cases[] = {
      {"letcount", 0},          {"the first cleared byte", 1}, {"the last cleared byte", 58},
      {"the command word", 59}, {"the slot digit", 64},        {"byte 0", 65},
  };
  for (bool typing : {false, true}) {
    for (const FailedWriteCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (typing ? ", the host typing" : ""));
      catchCheater(7);
      if (typing) hostTyping();
      const std::vector<std::uint8_t> before = chatState();
      const platform::Handle handle = guard().PHandTXT.number();
      system.takeCalls();
      failOnlyWrite(c.writesThatLand + 1);
      punish();
      noMoreFaults();
      const std::vector<platform::SystemCall> calls = system.takeCalls();
      const auto writes =
          std::count(calls.begin(), calls.end(), platform::SystemCall::WriteProcessMemory);
      // No command write after the failed one; the line and letcount back.
      EXPECT_EQ(writes, c.writesThatLand + 1 + 2);
      EXPECT_EQ(chatState(), before);
      EXPECT_TRUE(system.enterPresses().empty());
      EXPECT_EQ(guard().Label2.caption(), "ERROR");
      EXPECT_FALSE(system.handleOpen(handle));
      EXPECT_FALSE(guard().Timer2.enabled());
      EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
      EXPECT_TRUE(boxes().empty());
      guard().HaltGuard();
      system.takeWriteRecords();
    }
  }
}

// The game closed while the command went in: the window search finds none,
// and the session ends as it does when the game is gone, with no kick notice;
// the host hears only that the window could not be found, since one missing
// for a look may come back (a display mode change).
TEST_F(PunishmentTest, AGameThatClosesDuringThePunishmentEndsTheSessionSilently) {
  struct Case {
    const char* what;
    int callsBeforeItCloses;  // from the window look-up on
  };
  const Case cases[] = {
      {"before the chat line is read", 3},
      {"before letcount is written", 5},
      {"amid the clearing", 30},
      {"before byte 0", 70},
      {"before the window check at Enter", 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    catchCheater(7);
    system.faults.vanishAfterCalls = c.callsBeforeItCloses;
    punish();
    EXPECT_FALSE(guard().loaded());
    EXPECT_TRUE(form1.visible());
    EXPECT_TRUE(boxes().empty());
    // No message box: only the settings window flashes, to tell why.
    ASSERT_FALSE(system.flashes().empty());
    for (const platform::FakeFlash& flash : system.flashes())
      EXPECT_EQ(flash.window, form1.handle());
    EXPECT_EQ(form1.endNote(), kEndedGameWindowNotFound);
    EXPECT_TRUE(system.balloons().empty());
    EXPECT_TRUE(system.enterPresses().empty());
    EXPECT_EQ(system.openHandleCount(), 0);
    noMoreFaults();
    server.run();
    loadGuardWindowQuietly(program);
  }
}

TEST_F(PunishmentTest, WithTheGameGoneTheSessionEndsSilently) {
  for (int idle : {0, 1}) {
    SCOPED_TRACE(idle == 1 ? "idle server" : "no idle server");
    form1.Check1.setValue(idle);
    catchCheater(7);
    system.faults.noWindow = true;
    punish();
    EXPECT_FALSE(guard().loaded());
    EXPECT_TRUE(form1.visible());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(system.openHandleCount(), 0);
    EXPECT_TRUE(system.takeWriteRecords().empty());
    EXPECT_TRUE(system.enterPresses().empty());
    system.faults.noWindow = false;
    loadGuardWindowQuietly(program);
  }
}

// A host who plays holds Shift, Ctrl or Alt for a moment: the command waits
// in the chat line, and Enter goes in once the keys are let go.
TEST_F(PunishmentTest, AKeyHeldForAMomentDelaysTheKick) {
  const int keys[] = {platform::kVkShift, platform::kVkControl, platform::kVkMenu,
                      platform::kVkLeftWindows, platform::kVkRightWindows};
  for (int key : keys) {
    SCOPED_TRACE("key " + std::to_string(key));
    catchCheater(7);
    const platform::Handle handle = guard().PHandTXT.number();
    const std::size_t presses = system.enterPresses().size();
    system.keysHeld = {key};
    punish();
    const std::int64_t waitFrom = toolkit.now();
    EXPECT_EQ(system.enterPresses().size(), presses);
    EXPECT_EQ(server.chatLine(7), (std::vector<std::uint8_t>{0x20, 'k', 'i', 'c', 'k', 0x20, '7'}));
    EXPECT_TRUE(system.handleOpen(handle));
    EXPECT_TRUE(guard().handOffPending());
    EXPECT_EQ(toolkit.dueTime(guard().Timer6), waitFrom + 50);
    // Meanwhile the scan stays off: another cheater waits for his turn.
    server.seat(9, "Other");
    server.set32(9, player::hearts, 8);
    toolkit.advance(650);
    EXPECT_EQ(system.enterPresses().size(), presses);
    EXPECT_EQ(guard().Label2.caption(), "SECURING");
    EXPECT_EQ(form1.List1.listCount(), 1);
    system.keysHeld.clear();  // let go after 0.7 s
    toolkit.advance(50);
    EXPECT_EQ(toolkit.now() - waitFrom, 700);
    EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 7"});
    ASSERT_EQ(system.enterPresses().size(), presses + 1);
    EXPECT_EQ(system.enterPresses().back(), server.window);
    EXPECT_FALSE(system.handleOpen(handle));
    EXPECT_FALSE(guard().handOffPending());
    EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
    EXPECT_TRUE(system.flashes().empty());
    // The scan goes on, and the other cheater's turn comes.
    toolkit.advance(151 + 53);
    EXPECT_EQ(server.carriedOut, (std::vector<std::string>{"kick 7", "kick 9"}));
    server.carriedOut.clear();
    guard().HaltGuard();
    form1.clearCheaterList();
    system.takeWriteRecords();
    server.set32(9, player::inUse, 0);
  }
}

// Held for the whole wait, the keys may be the host's for long: the kick is
// given up, the chat line put back, and the host told, as for any kick that
// could not go in.
TEST_F(PunishmentTest, KeysHeldForTheWholeWaitGiveTheKickUpAndPutTheChatLineBack) {
  for (bool typing : {false, true}) {
    SCOPED_TRACE(typing ? "the host typing" : "an empty line");
    catchCheater(7);
    if (typing) hostTyping();
    const std::vector<std::uint8_t> before = chatState();
    const platform::Handle handle = guard().PHandTXT.number();
    const std::size_t flashes = system.flashes().size();
    system.keysHeld = {platform::kVkShift};
    punish();
    const std::int64_t waitFrom = toolkit.now();
    toolkit.advance(kHeldKeysWaitMs - 1);
    EXPECT_TRUE(guard().handOffPending());
    EXPECT_NE(chatState(), before);
    EXPECT_EQ(system.flashes().size(), flashes);
    toolkit.advance(1);
    EXPECT_EQ(toolkit.now() - waitFrom, kHeldKeysWaitMs);
    EXPECT_FALSE(guard().handOffPending());
    EXPECT_EQ(chatState(), before);
    EXPECT_TRUE(system.enterPresses().empty());
    EXPECT_FALSE(system.handleOpen(handle));
    EXPECT_EQ(guard().Label2.caption(), "ERROR");
    EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
    ASSERT_EQ(system.flashes().size(), flashes + 1);
    EXPECT_EQ(system.flashes().back(), (platform::FakeFlash{guard().handle(), 0xF}));
    // Let go later, nothing more is pressed.
    system.keysHeld.clear();
    toolkit.advance(100);
    EXPECT_TRUE(system.enterPresses().empty());
    guard().HaltGuard();
    system.takeWriteRecords();
  }
}

// Whatever ends the wait other than Enter leaves the chat line as it was and
// the handle closed: "Stop", Alt+F4 on the guard window, the program's end,
// the game closing.
TEST_F(PunishmentTest, WhatEndsTheWaitForHeldKeysLeavesTheChatLineAsItWas) {
  struct Case {
    const char* what;
    std::function<void(Program&, platform::FakeSystem&)> end;
    bool told;
  };
  const Case cases[] = {
      {"Stop", [](Program& p, platform::FakeSystem&) { p.form3.Command1.click(); }, false},
      // SC_CLOSE and WM_CLOSE both reach the form as its close.
      {"Alt+F4 on the guard window", [](Program& p, platform::FakeSystem&) { p.form3.userClose(); },
       false},
      {"the button menu's Exit",
       [](Program& p, platform::FakeSystem&) {
         EXPECT_THROW(p.form3.mnuExit2.click(), tk::ProgramEnded);
       },
       false},
      // Another guard routine fails meanwhile, and the error window stops guarding.
      {"the error window",
       [](Program& p, platform::FakeSystem&) {
         RoutineRun run("sub =Timer3_timer - ");
         runInFailureFrame(p, run, [] { throw tk::overflowError(); });
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    GameServer game{box.system, box.program};
    box.program.form1.show();
    game.run();
    loadGuardWindowQuietly(box.program);
    game.seat(7, "Cheater");
    game.set32(7, player::hearts, 7);
    CheatScan(box.program);
    ASSERT_TRUE(box.program.form3.handOffPending());
    std::vector<std::uint8_t> typed(gamelink::kChatLineBytes, 0);
    typed[0] = 'h';
    typed[1] = 'i';
    box.system.poke(platform::FakeSystem::kGameProcessId, game.set().chatBuffer, typed);
    box.system.poke16(game.set().letcount, 12);
    box.system.keysHeld = {platform::kVkShift};
    box.toolkit.advance(53 + 500);
    ASSERT_TRUE(box.program.form3.handOffPending());
    c.end(box.program, box.system);
    EXPECT_EQ(game.chatLine(gamelink::kChatLineBytes), typed);
    EXPECT_EQ(box.system.peek(game.set().letcount, 2), (std::vector<std::uint8_t>{12, 0}));
    EXPECT_EQ(box.system.openHandleCount(), 0);
    EXPECT_TRUE(box.system.enterPresses().empty());
    box.system.keysHeld.clear();
    box.toolkit.advance(kHeldKeysWaitMs);  // nothing left waiting presses Enter later
    EXPECT_TRUE(box.system.enterPresses().empty());
  }
}

TEST_F(PunishmentTest, TheGameClosingDuringTheWaitEndsTheSessionSilently) {
  catchCheater(7);
  system.keysHeld = {platform::kVkShift};
  punish();
  toolkit.advance(500);
  system.endGame();
  system.keysHeld.clear();
  toolkit.advance(50);
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.visible());
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(system.flashes().size(), 1u);
  EXPECT_EQ(system.flashes()[0].window, form1.handle());
  EXPECT_EQ(form1.endNote(), kEndedGameWindowNotFound);
  EXPECT_TRUE(system.enterPresses().empty());
  EXPECT_EQ(system.openHandleCount(), 0);
}

}  // namespace
}  // namespace quellmark::testing
