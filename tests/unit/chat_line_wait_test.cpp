// While the kick waits for held keys, its command sits in the game's chat
// line: whatever the host or the game did to the line meanwhile, no Enter
// sends anything but the command, and every way out of the wait leaves the
// line as the host had it before the run.

#include <gtest/gtest.h>

#include <functional>

#include "common/runtime_error.h"
#include "guard/punishment.h"
#include "tests/unit/punishment_fixture.h"

namespace quellmark::testing {
namespace {

class ChatLineWaitTest : public PunishmentTest {
 protected:
  // The command is in the line and waits for Shift, the host's own line
  // kept; what the line holds before the run is returned.
  std::vector<std::uint8_t> aKickWaitingForShift() {
    catchCheater(7);
    hostTyping();
    std::vector<std::uint8_t> before = chatState();
    system.keysHeld = {platform::kVkShift};
    punish();
    toolkit.advance(300);
    EXPECT_TRUE(guard().handOffPending());
    EXPECT_EQ(server.chatLine(7), (std::vector<std::uint8_t>{0x20, 'k', 'i', 'c', 'k', 0x20, '7'}));
    return before;
  }
};

// The host typed into the line while he held Shift, or sent it: Enter now
// would send his text and the command together, or a line of his alone.
TEST_F(ChatLineWaitTest, TheLineChangedDuringTheWaitGivesTheKickUpAndPutsTheLineBack) {
  struct Change {
    const char* what;
    std::function<void(platform::FakeSystem&, const gamelink::AddressSet&)> make;
  };
  const Change changes[] = {
      {"a letter typed after the command",
       [](platform::FakeSystem& game, const gamelink::AddressSet& set) {
         game.poke8(set.chatBuffer + 7, 'x');
         game.poke16(set.letcount, 11);
       }},
      {"the line emptied, letcount as the command left it",
       [](platform::FakeSystem& game, const gamelink::AddressSet& set) {
         game.poke(platform::FakeSystem::kGameProcessId, set.chatBuffer,
                   std::vector<std::uint8_t>(gamelink::kChatLineBytes, 0));
       }},
      {"only letcount moved",
       [](platform::FakeSystem& game, const gamelink::AddressSet& set) {
         game.poke16(set.letcount, 9);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::vector<std::uint8_t> before = aKickWaitingForShift();
    const platform::Handle handle = guard().PHandTXT.number();
    const std::size_t flashes = system.flashes().size();
    change.make(system, server.set());
    system.keysHeld.clear();
    toolkit.advance(50);
    EXPECT_TRUE(system.enterPresses().empty());
    EXPECT_TRUE(server.carriedOut.empty());
    EXPECT_EQ(chatState(), before);
    EXPECT_FALSE(system.handleOpen(handle));
    EXPECT_FALSE(guard().handOffPending());
    EXPECT_EQ(guard().Label2.caption(), "ERROR");
    EXPECT_EQ(toolkit.dueTime(guard().Timer5), toolkit.now() + 151);
    EXPECT_EQ(system.flashes().size(), flashes + 1);
    guard().HaltGuard();
    form1.clearCheaterList();
    system.takeWriteRecords();
  }
}

// A letter typed between the command's writes and the look at the keys: the
// line is held against the command as written, so the kick is given up at
// once, the line put back, and no Enter sends the letter with the command.
TEST_F(ChatLineWaitTest, ALetterTypedRightAfterTheWritesGivesTheKickUpBeforeTheWait) {
  catchCheater(7);
  hostTyping();
  const std::vector<std::uint8_t> before = chatState();
  system.keysHeld = {platform::kVkShift};
  bool typed = false;
  system.onCall = [&](platform::SystemCall call) {
    if (call != platform::SystemCall::KeyDown || typed) return;
    typed = true;
    system.poke8(server.set().chatBuffer + 7, 'x');
    system.poke16(server.set().letcount, 11);
  };
  punish();
  system.onCall = nullptr;
  ASSERT_TRUE(typed);
  EXPECT_FALSE(guard().handOffPending());
  EXPECT_EQ(chatState(), before);
  EXPECT_EQ(guard().Label2.caption(), "ERROR");
  EXPECT_EQ(system.openHandleCount(), 0);
  system.keysHeld.clear();
  toolkit.advance(kHeldKeysWaitMs);
  EXPECT_TRUE(system.enterPresses().empty());
  EXPECT_TRUE(server.carriedOut.empty());
}

// A display mode change may take the game's window away for one look while
// its process lives: the session ends, as when the game is gone, and the
// line goes back through the handle still open.
TEST_F(ChatLineWaitTest, TheGameWindowMissingForALookAtTheEndOfTheWaitPutsTheLineBack) {
  const std::vector<std::uint8_t> before = aKickWaitingForShift();
  system.faults.noWindow = true;
  system.keysHeld.clear();
  toolkit.advance(50);
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.visible());
  EXPECT_EQ(chatState(), before);
  EXPECT_TRUE(system.enterPresses().empty());
  EXPECT_EQ(system.openHandleCount(), 0);
}

// A line that can no longer be read after the wait is told as that, not as
// a line the host typed in; nothing is pressed and the line goes back.
TEST_F(ChatLineWaitTest, ALineThatCannotBeReadAfterTheWaitIsToldAsUnreadable) {
  guard().mnuMini.click();  // from the tray, the notice is a balloon
  const std::vector<std::uint8_t> before = aKickWaitingForShift();
  system.faults.readsFailFromCall = system.callsMade() + 1;
  system.keysHeld.clear();
  toolkit.advance(50);
  EXPECT_TRUE(system.enterPresses().empty());
  EXPECT_EQ(chatState(), before);
  const std::vector<platform::BalloonRecord> shown = system.balloons();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].szInfo.find(": the game's chat line could not be read. Check that the game "
                                 "still runs."),
            std::string::npos)
      << shown[0].szInfo;
}

// Windows ends the session, or Restart Manager closes the program alone,
// while the command waits: the program ends as "Exit" ends it, with the line
// put back, the handle closed and the icon out of the tray. A query alone, or
// an ending called off, changes nothing.
TEST_F(ChatLineWaitTest, TheSessionEndingPutsTheLineBackAndTakesTheIconOut) {
  guard().mnuMini.click();
  ASSERT_TRUE(guard().iconInTray());
  const std::vector<std::uint8_t> before = aKickWaitingForShift();
  const platform::Handle handle = guard().PHandTXT.number();
  EXPECT_TRUE(toolkit.sessionMayEnd());
  toolkit.sessionEnds(false);
  EXPECT_TRUE(guard().handOffPending());
  EXPECT_EQ(server.chatLine(7), (std::vector<std::uint8_t>{0x20, 'k', 'i', 'c', 'k', 0x20, '7'}));
  EXPECT_THROW(toolkit.sessionEnds(true), tk::ProgramEnded);
  EXPECT_TRUE(toolkit.ended());
  EXPECT_EQ(chatState(), before);
  EXPECT_FALSE(system.handleOpen(handle));
  EXPECT_TRUE(system.trayIcons().empty());
  system.keysHeld.clear();
  EXPECT_TRUE(system.enterPresses().empty());
}

}  // namespace
}  // namespace quellmark::testing
