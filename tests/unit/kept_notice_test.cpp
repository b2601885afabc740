// A notice of a kick not pressed is kept until the host dismisses it and told
// at every turn to the guard window: a note at the status, which takes no
// focus and holds back no later kick; several notices are merged, names and
// counts, each with the clock time of its first and last event.

#include <gtest/gtest.h>

#include "guard/punishment.h"
#include "tests/unit/server_fixture.h"
#include "ui/kept_notices.h"

namespace quellmark::testing {
namespace {

constexpr int kMinute = 23 * 60 + 10;
constexpr const char* kNotInFront =
    "the game was not in front. Keep the game in front while you host.";

class KeptNoticeTest : public ServerTest {
 protected:
  void SetUp() override {
    form1.show();
    server.run();
    server.seat(1, "Host");
    server.seat(2, "Spaz");
    server.seat(3, "Jazz");
    other = system.addWindow("Notepad", "Untitled", 300);
    system.foregroundLocked = true;  // the program the host works in keeps the front
    form1.Combo2.setListIndex(1);    // a scan every second
    form1.Command2.click();
    ASSERT_TRUE(guard().visible());
    system.setForeground(other);
  }
  // Caught and not kicked, with the other program in front.
  void notKicked(int slot) {
    server.set32(slot, player::hearts, 9);
    toolkit.advance(1000);
  }
  // The host clicks the guard window's taskbar button.
  void turnToGuardWindow() {
    system.showWindowAsync(guard().handle(), platform::kSwRestore);
    system.setForeground(guard().handle());
    toolkit.advance(10);
  }
  // How a notice of the clock's first minute ends: " (23:10)".
  std::string atStart() const { return " (" + ClockTime(toolkit.clockStartMinute) + ")"; }
  std::string note() const {
    const std::optional<tk::ShownNote> shown = toolkit.noteOf(program.form3);
    EXPECT_TRUE(!shown || shown->control == "Label2");
    return shown ? shown->text : "";
  }
  platform::Handle other = 0;
};

TEST_F(KeptNoticeTest, TheHostTurningToTheFlashedWindowReadsWhyItFlashed) {
  notKicked(2);
  ASSERT_EQ(system.flashes().size(), 1u);
  EXPECT_EQ(note(), "");  // nothing shows while he looks elsewhere
  EXPECT_EQ(system.foregroundWindow(), other);
  turnToGuardWindow();
  const std::string told = std::string("Could not kick Spaz: ") + kNotInFront + atStart();
  EXPECT_EQ(note(), told);
  EXPECT_EQ(toolkit.noteOf(program.form3)->title, kBalloonTitle);
  EXPECT_EQ(guard().Label2.caption(), "ON GUARD");  // the status keeps its word
  // Not read until dismissed: gone with the activation, back at the next turn.
  system.setForeground(other);
  EXPECT_EQ(note(), "");
  turnToGuardWindow();
  EXPECT_EQ(note(), told);
  toolkit.clickNote(program.form3);
  EXPECT_EQ(note(), "");
  system.setForeground(other);
  turnToGuardWindow();
  EXPECT_EQ(note(), "");
}

// Neither the game brought forward by the next kick, nor a later notice, nor
// Stop and a new Start dismiss what the host has not read.
TEST_F(KeptNoticeTest, OnlyTheHostDismissesTheNote) {
  notKicked(2);
  turnToGuardWindow();
  ASSERT_NE(note(), "");
  server.set32(3, player::hearts, 9);
  toolkit.advance(1000);  // kicked: the game comes to the front
  ASSERT_EQ(server.carriedOut, std::vector<std::string>{"kick 3"});
  EXPECT_EQ(note(), "");
  system.setForeground(other);
  toolkit.advance(10 * 60000);
  server.seat(3, "Jazz");
  notKicked(3);
  guard().Command1.click();
  form1.Command2.click();
  system.setForeground(other);
  turnToGuardWindow();
  EXPECT_NE(note().find(std::string("Could not kick Spaz, Jazz: ") + kNotInFront + " (" +
                        ClockTime(toolkit.clockStartMinute) + " to " +
                        ClockTime(toolkit.clockStartMinute + 10) + ")"),
            std::string::npos)
      << note();
}

// Spaz twice and Jazz once, for one reason, and a held key for another.
TEST_F(KeptNoticeTest, NoticesWhileTheHostWasAwayAreMergedNotReducedToTheLast) {
  notKicked(2);
  notKicked(3);
  notKicked(2);
  system.setForeground(server.window);
  system.keysHeld = {platform::kVkShift};
  server.set32(3, player::hearts, 9);
  toolkit.advance(1000 + kHeldKeysWaitMs + 100);  // the kick waits, then gives up
  system.keysHeld.clear();
  system.setForeground(other);
  turnToGuardWindow();
  const std::string told = note();
  EXPECT_EQ(told, std::string("Could not kick Spaz (2), Jazz: ") + kNotInFront + atStart() +
                      " Could not kick Jazz: Alt, Ctrl, Shift or a Windows key was held down. "
                      "Let go of these keys while you host." +
                      atStart());
  EXPECT_LE(told.size(), kNoteTextLimit);
}

// From the tray, where nothing says whether a balloon shows, the first
// notice goes up as one and is kept too; a second within the minute gets no
// balloon of its own, and is kept beside it rather than lost.
TEST_F(KeptNoticeTest, WhereNothingSaysWhetherBalloonsShowEveryNoticeOfTheMinuteIsKept) {
  system.setForeground(guard().handle());
  guard().mnuMini.click();
  system.setForeground(other);
  system.notificationState = platform::kQunsUnknown;
  notKicked(2);
  notKicked(3);
  EXPECT_EQ(system.balloons().size() + system.hiddenBalloons().size(), 1u);
  turnToGuardWindow();
  EXPECT_EQ(note(), std::string("Could not kick Spaz, Jazz: ") + kNotInFront + atStart());
}

// A balloon goes by in seconds: what it told is read again at the guard
// window, and so is every notice of the minute after it, which gets none.
TEST_F(KeptNoticeTest, NoticesShownAsBalloonsAreKeptAndNoneOfTheMinuteIsDropped) {
  system.setForeground(guard().handle());
  guard().mnuMini.click();
  system.setForeground(other);
  system.notificationState = platform::kQunsAcceptsNotifications;
  notKicked(2);
  ASSERT_EQ(system.balloons().size(), 1u);
  EXPECT_TRUE(system.flashes().empty());
  notKicked(3);
  EXPECT_EQ(system.balloons().size(), 1u);
  guard().mnuRestore.click();
  system.setForeground(guard().handle());  // the icon's click gave the program the front
  toolkit.advance(10);
  EXPECT_EQ(note(), std::string("Could not kick Spaz, Jazz: ") + kNotInFront + atStart());
}

// Back after a minute or more away, the host reads first what happened
// meanwhile. The next kick may take the front from him within a moment: what
// he was told stays in the note, counting on, until he dismisses it; from
// then on, counting starts afresh.
TEST_F(KeptNoticeTest, TheHostBackAfterAMinuteReadsWhatHappenedSinceHeLastLooked) {
  system.setForeground(guard().handle());
  toolkit.advance(10);
  system.setForeground(other);
  notKicked(2);
  system.setForeground(server.window);
  server.set32(3, player::hearts, 9);
  toolkit.advance(1000);
  ASSERT_EQ(server.carriedOut, std::vector<std::string>{"kick 3"});
  toolkit.advance(kAwayForSummaryMs);
  turnToGuardWindow();
  const std::string since = "Since " + ClockTime(toolkit.clockStartMinute) + ": ";
  const std::string kept = std::string(" Could not kick Spaz: ") + kNotInFront + atStart();
  EXPECT_EQ(note(), since + "2 caught, 1 kicked, 1 not kicked." + kept);
  // A kick at once brings the game forward; the host turns back at once.
  const auto kickJazz = [this] {
    system.setForeground(server.window);
    server.seat(3, "Jazz");
    server.set32(3, player::hearts, 9);
    toolkit.advance(1000);
  };
  kickJazz();
  EXPECT_EQ(note(), "");
  turnToGuardWindow();
  EXPECT_EQ(note(), since + "3 caught, 2 kicked, 1 not kicked." + kept);
  toolkit.clickNote(program.form3);
  // Away less than a minute: nothing more than he has not yet read.
  kickJazz();
  turnToGuardWindow();
  EXPECT_EQ(note(), "");
  // Away a minute again: counted from that turn away on.
  const int awayMinute = toolkit.minuteOfDay();
  kickJazz();
  toolkit.advance(kAwayForSummaryMs);
  turnToGuardWindow();
  EXPECT_EQ(note(), "Since " + ClockTime(awayMinute) + ": 1 caught, 1 kicked, 0 not kicked.");
}

// The note is a tooltip, not a balloon: three kinds of notice, each with its
// clock time, are more than a balloon's characters, and all show.
TEST_F(KeptNoticeTest, TheNoteHoldsMoreThanABalloon) {
  notKicked(2);
  system.setForeground(server.window);
  system.keysHeld = {platform::kVkShift};
  server.set32(3, player::hearts, 9);
  toolkit.advance(1000 + kHeldKeysWaitMs + 100);
  system.keysHeld.clear();
  system.setWindowMinimized(server.window, true);
  server.seat(3, "Jazz");
  server.set32(3, player::hearts, 9);
  toolkit.advance(1000);
  system.setWindowMinimized(server.window, false);
  system.setForeground(other);
  turnToGuardWindow();
  const std::string told = note();
  EXPECT_GT(told.size(), kBalloonTextLimit);
  EXPECT_LE(told.size(), kNoteTextLimit);
  EXPECT_EQ(told.rfind(std::string("Could not kick Spaz: ") + kNotInFront, 0), 0u) << told;
  EXPECT_NE(told.find("Could not kick Jazz: Alt, Ctrl, Shift"), std::string::npos) << told;
  EXPECT_NE(told.find("Could not kick Jazz: the game's window is minimized."), std::string::npos)
      << told;
}

// What does not fit the note is left out whole, the oldest first; a
// dismissal reads only what the note showed, as it showed it, so that
// nothing is lost unread.
TEST(KeptNoticesTest, ADismissalReadsOnlyWhatTheNoteShowed) {
  KeptNotices kept;
  kept.keepUnpunished("kick", "Spaz", "the first reason", "Do one thing.", kMinute);
  kept.keepUnpunished("kick", "Jazz", "the second reason", "Do another.", kMinute);
  kept.keepUnpunished("kick", "Lori", "the third reason", "Do a third.", kMinute);
  const std::string all = kept.text(kNoteTextLimit);
  const std::string lastTwo = all.substr(all.find("Could not kick Jazz"));
  // A note one character short of all three.
  const std::string shown = kept.show(all.size() - 1);
  ASSERT_EQ(shown, lastTwo);
  // Lori's notice grows after the note showed it.
  kept.keepUnpunished("kick", "Devan", "the third reason", "Do a third.", kMinute);
  kept.dismissShown();
  EXPECT_EQ(kept.text(kNoteTextLimit),
            "Could not kick Spaz: the first reason. Do one thing. (23:10) "
            "Could not kick Lori, Devan: the third reason. Do a third. "
            "(23:10)");
  kept.show(kNoteTextLimit);
  kept.dismissShown();
  EXPECT_TRUE(kept.empty());
}

TEST_F(KeptNoticeTest, ManyNamesFitTheBalloonsCharactersAndTheRestAreCounted) {
  KeptNotices kept;
  for (int i = 0; i < 40; ++i) {
    kept.keepUnpunished("kick", "Player" + std::to_string(i % 30), "the game was not in front",
                        "Keep the game in front while you host.", kMinute);
  }
  const std::string alone = kept.text(kBalloonTextLimit);
  EXPECT_LE(alone.size(), kBalloonTextLimit);
  EXPECT_EQ(alone.rfind("Could not kick Player0 (2), Player1 (2), Player2 (2), ", 0), 0u) << alone;
  EXPECT_NE(alone.find(" more: the game was not in front."), std::string::npos) << alone;
  // In a balloon's room beside a second notice, the older is left out whole.
  kept.keepUnpressed("kick", {{"Lori", 2}, {"Devan", 1}}, kMinute);
  const std::string balloon = kept.text(kBalloonTextLimit);
  EXPECT_LE(balloon.size(), kBalloonTextLimit);
  EXPECT_EQ(balloon.rfind("While the desktop was locked, Quellmark reset 3 cheaters but could not "
                          "kick them: Lori (2), Devan.",
                          0),
            0u)
      << balloon;
  // Beside a second notice, in a room that takes both notices' words and
  // not all their names, each keeps its words and tells its count.
  constexpr std::size_t kRoomForBoth = 300;
  const std::string both = kept.text(kRoomForBoth);
  EXPECT_LE(both.size(), kRoomForBoth);
  EXPECT_EQ(both.rfind("Could not kick Player0 (2) and 29 more: the game was not in front. ", 0),
            0u)
      << both;
  EXPECT_NE(both.find("While the desktop was locked, Quellmark reset 3 cheaters but could not "
                      "kick them: Lori (2), Devan."),
            std::string::npos)
      << both;
}

// Balloons hidden at the return from a locked desktop: the notice of the
// kicks not pressed waits for the host's turn, as any.
TEST_F(KeptNoticeTest, TheLockedDesktopsNoticeThatFlashedIsToldAtTheTurnToo) {
  system.lockSession();
  toolkit.advance(10);
  notKicked(2);
  system.notificationState = platform::kQunsBusy;
  system.unlockSession();
  toolkit.advance(10);
  system.setForeground(other);
  EXPECT_EQ(note(), "");
  turnToGuardWindow();
  EXPECT_EQ(
      note(),
      "While the desktop was locked, Quellmark reset 1 cheater but could not kick that player: "
      "Spaz. Keep the desktop unlocked and connected while you host." +
          atStart());
}

// The note takes nothing from the game: the next kick goes in as before.
TEST_F(KeptNoticeTest, TheNoteTakesNoFocusAndHoldsBackNoLaterKick) {
  notKicked(2);
  turnToGuardWindow();
  ASSERT_NE(note(), "");
  EXPECT_EQ(system.foregroundWindow(), guard().handle());
  system.setForeground(server.window);
  EXPECT_EQ(note(), "");
  server.set32(3, player::hearts, 9);
  toolkit.advance(1000);
  EXPECT_EQ(server.carriedOut, std::vector<std::string>{"kick 3"});
  EXPECT_EQ(system.foregroundWindow(), server.window);
}

// The host is looking at the guard window when the kick fails (he clicked it
// as the game came forward): he reads it there.
TEST_F(KeptNoticeTest, AGuardWindowInFrontShowsTheNoteAtOnce) {
  system.onCall = [this](platform::SystemCall call) {
    if (call == platform::SystemCall::ForegroundWindow) system.setForeground(guard().handle());
  };
  notKicked(2);
  system.onCall = nullptr;
  EXPECT_EQ(note(), std::string("Could not kick Spaz: ") + kNotInFront + atStart());
  EXPECT_EQ(system.foregroundWindow(), guard().handle());
}

// The names all fit: no room is kept for a count; they do not: each name
// leaves room for the count of those after it, to the last character.
TEST(FittedNamesTest, NamesThatFitExactlyAreNamed) {
  const std::vector<NamedCount> two = {{"Spaz", 1}, {"Jazz", 1}};
  const std::vector<NamedCount> three = {{"Spaz", 1}, {"Jazz", 1}, {"Devan Shell", 2}};
  struct Case {
    const std::vector<NamedCount>& names;
    std::string expected;
    std::size_t room;
  };
  const Case cases[] = {
      {two, "Spaz, Jazz", std::string("Spaz, Jazz").size()},
      {two, "2 players", std::string("Spaz, Jazz").size() - 1},
      {three, "Spaz, Jazz, Devan Shell (2)", std::string("Spaz, Jazz, Devan Shell (2)").size()},
      {three, "Spaz, Jazz and 1 more", std::string("Spaz, Jazz, Devan Shell (2)").size() - 1},
      {three, "Spaz, Jazz and 1 more", std::string("Spaz, Jazz and 1 more").size()},
      {three, "Spaz and 2 more", std::string("Spaz, Jazz and 1 more").size() - 1},
      {three, "Spaz and 2 more", std::string("Spaz and 2 more").size()},
      {three, "3 players", std::string("Spaz and 2 more").size() - 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittedNames(c.names, c.room), c.expected) << c.room;
  }
}

}  // namespace
}  // namespace quellmark::testing
