// The punishment of a cheater the scan handed over: the chat command written
// byte for byte, Enter, and every way out of a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "guard/cheat_scan.h"
#include "tests/unit/server_fixture.h"

namespace quellmark::testing {
namespace {

constexpr std::uint8_t kUntouched = 0xEE;

class PunishmentTest : public ServerTest {
 protected:
  void SetUp() override {
    form1.show();
    server.run();
    loadGuardWindowQuietly(program);
    // What the chat line and letcount held before: none of it may survive
    // where the command goes, all of it where it does not.
    system.poke(platform::FakeSystem::kGameProcessId, server.set().chatBuffer,
                std::vector<std::uint8_t>(80, kUntouched));
    system.poke(platform::FakeSystem::kGameProcessId, server.set().letcount,
                std::vector<std::uint8_t>(4, kUntouched));
  }
  // The scan catches the player in the slot and hands him over.
  void catchCheater(int slot) {
    server.seat(slot, "Cheater");
    server.set32(slot, player::hearts, 7);
    CheatScan(program);
    ASSERT_TRUE(guard().handOffPending());
    system.takeWriteRecords();
  }
  void punish() { toolkit.advance(53); }
};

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
    punish();
    std::vector<std::uint8_t> expected = c.bytes0to8;
    expected.resize(gamelink::kChatLineBytes, 0);
    expected.resize(80, kUntouched);  // nothing after byte 58 is touched
    EXPECT_EQ(server.chatLine(80), expected);
    EXPECT_EQ(system.peek(server.set().letcount, 4),
              (std::vector<std::uint8_t>{10, 0, kUntouched, kUntouched}));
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
  system.onEnter = [&](platform::Handle) {
    written = system.takeWriteRecords();
    writesBeforeEnter = written.size();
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
  EXPECT_TRUE(system.takeWriteRecords().empty());  // nothing after Enter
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
  const auto holding = [](int key) {
    return [key](platform::FakeSystem& system) { system.keysHeld = {key}; };
  };
  const NotPressedCase cases[] = {
      {"Alt held", holding(platform::kVkMenu), "Alt, Ctrl, Shift or a Windows key was held down"},
      {"Ctrl held", holding(platform::kVkControl),
       "Alt, Ctrl, Shift or a Windows key was held down"},
      {"Shift held", holding(platform::kVkShift),
       "Alt, Ctrl, Shift or a Windows key was held down"},
      {"the left Windows key held", holding(platform::kVkLeftWindows),
       "Alt, Ctrl, Shift or a Windows key was held down"},
      {"the right Windows key held", holding(platform::kVkRightWindows),
       "Alt, Ctrl, Shift or a Windows key was held down"},
      // The game was in front at the window check, and lost it while the
      // command was being written.
      {"another window in front just before Enter",
       [other](platform::FakeSystem& system) {
         system.onCall = [&system, other](platform::SystemCall call) {
           if (call == platform::SystemCall::KeyDown) system.setForeground(other);
         };
       },
       "the game was not in front"},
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
    c.arrange(system);
    punish();
    system.onCall = nullptr;
    const std::size_t taken =
        system.faults.inputsTaken < 0 ? 0u : static_cast<std::size_t>(system.faults.inputsTaken);
    // A press that went in alone still sends the line; the run cannot know.
    EXPECT_EQ(server.carriedOut.size(), taken >= 1 ? 1u : 0u);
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
  EXPECT_EQ(server.chatLine(9),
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

struct FailedWriteCase {
  const char* what;
  int writesThatLand;  // of letcount, the 58 cleared bytes, "kick 7" and byte 0
};

// Enter would submit whatever the chat line holds then: half a command, or
// what the host was typing. The run ends as when the game is not in front.
TEST_F(PunishmentTest, AfterAWriteThatFailedNoEnterIsPressed) {
  const FailedWriteCase cases[] = {
      {"letcount", 0},          {"the first cleared byte", 1}, {"the last cleared byte", 58},
      {"the command word", 59}, {"the slot digit", 64},        {"byte 0", 65},
  };
  for (const FailedWriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    catchCheater(7);
    const platform::Handle handle = guard().PHandTXT.number();
    // The window look-up and the window check come first, then the writes.
    system.takeCalls();
    system.faults.writesFailFromCall = system.callsMade() + 3 + c.writesThatLand;
    punish();
    system.faults.writesFailFromCall = 0;
    const std::vector<platform::SystemCall> calls = system.takeCalls();
    const auto writes =
        std::count(calls.begin(), calls.end(), platform::SystemCall::WriteProcessMemory);
    EXPECT_EQ(writes, c.writesThatLand + 1);  // nothing more is tried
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

}  // namespace
}  // namespace quellmark::testing
