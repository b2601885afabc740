// A kick while the host is typing: once the game has taken the command, the
// chat line holds again what the host had typed, and never before.

#include <gtest/gtest.h>

#include <functional>

#include "guard/punishment.h"
#include "tests/unit/punishment_fixture.h"

namespace quellmark::testing {
namespace {

class HostLineTest : public PunishmentTest {
 protected:
  // A game that reads its keys a while after they come: Enter is noted, and
  // the line taken when the test says so.
  void gameTakesTheLineLater() {
    takeLine_ = system.onEnter;
    system.onEnter = [this](platform::Handle foreground) { pendingEnter_ = foreground; };
  }
  void gameTakesTheLineNow() {
    ASSERT_NE(pendingEnter_, 0u);
    takeLine_(pendingEnter_);
    pendingEnter_ = 0;
  }
  // The host was typing when the cheater came; Enter has gone in and the
  // game has not yet taken the line. What the line held before is returned.
  std::vector<std::uint8_t> aKickPressedWhileTheHostTypes() {
    catchCheater(7);
    hostTyping();
    std::vector<std::uint8_t> before = chatState();
    gameTakesTheLineLater();
    punish();
    EXPECT_EQ(system.enterPresses().size(), 1u);
    EXPECT_EQ(server.chatLine(7), kCommand);
    return before;
  }
  const std::vector<std::uint8_t> kCommand{0x20, 'k', 'i', 'c', 'k', 0x20, '7'};

 private:
  std::function<void(platform::Handle)> takeLine_;
  platform::Handle pendingEnter_ = 0;
};

TEST_F(HostLineTest, TheHostsLineGoesBackOnlyOnceTheGameHasTakenTheCommand) {
  const std::vector<std::uint8_t> before = aKickPressedWhileTheHostTypes();
  const platform::Handle handle = guard().PHandTXT.number();
  toolkit.advance(200);
  // Not yet taken: the line is the game's, with the command in it.
  EXPECT_EQ(server.chatLine(7), kCommand);
  EXPECT_TRUE(guard().handOffPending());
  EXPECT_TRUE(system.handleOpen(handle));
  EXPECT_FALSE(guard().Timer1.enabled());  // no scan meanwhile
  gameTakesTheLineNow();
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 7"});
  toolkit.advance(guard().Timer7.interval());
  EXPECT_EQ(chatState(), before);
  EXPECT_FALSE(guard().handOffPending());
  EXPECT_FALSE(system.handleOpen(handle));
  EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
  EXPECT_TRUE(boxes().empty());
}

// The host typed anew into the line the game emptied: what he types now
// wins over what he had typed before.
TEST_F(HostLineTest, ALineTypedIntoAfterTheGameTookTheCommandIsLeftAsItIs) {
  aKickPressedWhileTheHostTypes();
  gameTakesTheLineNow();
  system.poke8(server.set().chatBuffer, 'h');
  system.takeWriteRecords();
  toolkit.advance(guard().Timer7.interval());
  EXPECT_TRUE(system.takeWriteRecords().empty());
  EXPECT_EQ(server.chatLine(2), (std::vector<std::uint8_t>{'h', 0}));
  EXPECT_FALSE(guard().handOffPending());
}

// A command the game never takes stays for it: the host's line cannot go
// back over it, or the kick would be undone.
TEST_F(HostLineTest, ACommandNeverTakenIsLeftInTheLine) {
  aKickPressedWhileTheHostTypes();
  const platform::Handle handle = guard().PHandTXT.number();
  system.takeWriteRecords();
  // The scan waits for the watch no longer than it allows.
  toolkit.advance(kCommandTakenWaitMs - guard().Timer7.interval());
  EXPECT_TRUE(guard().handOffPending());
  toolkit.advance(2 * guard().Timer7.interval());
  EXPECT_TRUE(system.takeWriteRecords().empty());
  EXPECT_EQ(server.chatLine(7), kCommand);
  EXPECT_FALSE(guard().handOffPending());
  EXPECT_FALSE(system.handleOpen(handle));
  EXPECT_TRUE(guard().Timer5.enabled() || guard().Timer1.enabled());
}

// "Stop" while the host's line waits: one last look puts it back if the
// game has taken the command, and leaves a command not yet taken alone.
TEST_F(HostLineTest, StopAfterTheGameTookTheCommandPutsTheLineBack) {
  const std::vector<std::uint8_t> before = aKickPressedWhileTheHostTypes();
  const platform::Handle handle = guard().PHandTXT.number();
  gameTakesTheLineNow();
  guard().Command1.click();
  EXPECT_FALSE(guard().loaded());
  EXPECT_FALSE(system.handleOpen(handle));
  EXPECT_EQ(chatState(), before);
}

TEST_F(HostLineTest, StopBeforeTheGameTookTheCommandLeavesItAlone) {
  aKickPressedWhileTheHostTypes();
  const platform::Handle handle = guard().PHandTXT.number();
  system.takeWriteRecords();
  guard().Command1.click();
  EXPECT_FALSE(guard().loaded());
  EXPECT_FALSE(system.handleOpen(handle));
  EXPECT_TRUE(system.takeWriteRecords().empty());
  EXPECT_EQ(server.chatLine(7), kCommand);
}

// A line the host had left empty needs nothing put back.
TEST_F(HostLineTest, AnEmptyLineNeedsNoWriteAfterEnter) {
  system.poke(platform::FakeSystem::kGameProcessId, server.set().chatBuffer,
              std::vector<std::uint8_t>(gamelink::kChatLineBytes, 0));
  catchCheater(7);
  system.onEnter = [this, takeLine = system.onEnter](platform::Handle foreground) {
    system.takeWriteRecords();  // the command's
    takeLine(foreground);
  };
  punish();
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 7"});
  EXPECT_TRUE(system.takeWriteRecords().empty());  // nothing after Enter
  EXPECT_FALSE(guard().handOffPending());
}

// The game reads its line beside the program: a letter the host types after
// the command was written, or his Enter meanwhile, is seen in the last look
// right before the press. Nothing is pressed, and his line goes back.
TEST_F(HostLineTest, TheLineChangedJustBeforeEnterIsNotPressedAndGoesBack) {
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const gamelink::AddressSet& set = server.set();
  const Change changes[] = {
      {"a letter after the command", [&] { system.poke8(set.chatBuffer + 7, 'x'); }},
      {"the line sent",
       [&] {
         system.poke(platform::FakeSystem::kGameProcessId, set.chatBuffer,
                     std::vector<std::uint8_t>(gamelink::kChatLineBytes, 0));
       }},
      {"only letcount moved", [&] { system.poke16(set.letcount, 11); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    catchCheater(7);
    hostTyping();
    const std::vector<std::uint8_t> before = chatState();
    // The modifier keys are asked about after the writes, before the press.
    system.onCall = [&, done = false](platform::SystemCall call) mutable {
      if (call != platform::SystemCall::KeyDown || done) return;
      done = true;
      change.make();
    };
    punish();
    noMoreFaults();
    EXPECT_TRUE(system.enterPresses().empty());
    EXPECT_TRUE(server.carriedOut.empty());
    EXPECT_EQ(chatState(), before);
    EXPECT_EQ(guard().Label2.caption(), "ERROR");
    EXPECT_FALSE(guard().handOffPending());
    guard().HaltGuard();
    form1.clearCheaterList();
    system.takeWriteRecords();
  }
}

}  // namespace
}  // namespace quellmark::testing
