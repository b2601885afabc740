// Guarding that ends by itself, from the game (the server stopped, the game
// left multiplayer or closed), shows no message box, which would take the
// focus from the game the host may be playing: the settings window flashes
// until he turns to it and then tells him why in a note, at every turn until
// he dismisses it or starts again.

#include <gtest/gtest.h>

#include <functional>

#include "guard/guard_session.h"
#include "tests/unit/server_fixture.h"

namespace quellmark::testing {
namespace {

class GuardingEndedTest : public ServerTest {
 protected:
  void SetUp() override {
    form1.show();
    server.run();
    server.seat(1, "Host");
    system.foregroundLocked = true;  // the game the host plays keeps the front
    form1.Command2.click();
    ASSERT_TRUE(guard().visible());
    system.setForeground(server.window);
  }
  void turnToSettingsWindow() {
    system.setForeground(form1.handle());
    toolkit.advance(10);
  }
  std::string note() const {
    const std::optional<tk::ShownNote> shown = toolkit.noteOf(form1);
    return shown ? shown->text : "";
  }
};

TEST_F(GuardingEndedTest, TheSettingsWindowFlashesAndTellsWhyAtTheHostsTurn) {
  struct Case {
    const char* why;
    std::function<void()> end;
  };
  const Case cases[] = {
      {kEndedServerStopped, [this] { system.poke8(server.set().serverRunning, 0); }},
      {kEndedNotMultiplayer, [this] { system.poke32(server.set().gameMode, 0); }},
      {kEndedGameClosed, [this] { system.endGame(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    c.end();
    toolkit.advance(form1.refreshInterval());
    EXPECT_FALSE(guard().loaded());
    EXPECT_TRUE(form1.visible());
    EXPECT_TRUE(boxes().empty());
    EXPECT_NE(system.foregroundWindow(), form1.handle());  // the front taken from nobody
    EXPECT_TRUE(system.flashingInTaskbar(form1.handle()));
    EXPECT_EQ(note(), "");
    turnToSettingsWindow();
    ASSERT_EQ(note(), c.why);
    EXPECT_EQ(toolkit.noteOf(form1)->control, "Command2");
    // Not read until dismissed.
    system.setForeground(server.window);
    turnToSettingsWindow();
    EXPECT_EQ(note(), c.why);
    toolkit.clickNote(form1);
    system.setForeground(server.window);
    turnToSettingsWindow();
    EXPECT_EQ(note(), "");
    // Ready for the next case: the game back, guarding again.
    server.run();
    form1.Command2.click();
    ASSERT_TRUE(guard().visible());
    system.setForeground(server.window);
  }
}

// A new start makes the news of the last one's end stale.
TEST_F(GuardingEndedTest, ANewStartClearsTheNote) {
  system.poke8(server.set().serverRunning, 0);
  toolkit.advance(form1.refreshInterval());
  ASSERT_EQ(form1.endNote(), kEndedServerStopped);
  system.poke8(server.set().serverRunning, 1);
  turnToSettingsWindow();
  form1.Command2.click();
  EXPECT_EQ(form1.endNote(), "");
  EXPECT_EQ(note(), "");
}

}  // namespace
}  // namespace quellmark::testing
