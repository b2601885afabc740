// The error window's way back to guarding: its countdown on an idle server,
// the restart limit, and restarts that each start from the message loop.

#include <gtest/gtest.h>

#include <ostream>

#include "tests/unit/error_window_fixture.h"

namespace quellmark::testing {
namespace {

TEST_F(ErrorWindowTest, WithoutAnIdleServerThereIsNoCountdown) {
  startSession(false);
  toolkit.onModal = [&](tk::Form&) {
    EXPECT_EQ(errorWindow().Command2.caption(), "Restart");
    EXPECT_FALSE(errorWindow().Timer1.enabled());
    EXPECT_EQ(errorWindow().outerHeight(), 0);  // Command4 stays out of sight
    errorWindow().GoMain();
  };
  failingRoutine();
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.visible());
  EXPECT_EQ(form1.ErrorCount.text(), "0");
}

TEST_F(ErrorWindowTest, OnAnIdleServerTheCountdownRestartsAtTheThirtyFirstTick) {
  startSession(true);
  std::vector<std::string> captions;
  bool restarted = false;
  toolkit.onModal = [&](tk::Form&) {
    EXPECT_EQ(errorWindow().outerHeight(), 3930);
    // The caption shows the count as it stands, from the first second on.
    const auto countShown = [&] {
      EXPECT_EQ(errorWindow().Command2.caption(), "Restart (" + errorWindow().Text2.text() + ")");
      captions.push_back(errorWindow().Command2.caption());
    };
    countShown();
    for (int second = 1; second <= 30; ++second) {
      toolkit.advance(1000);
      countShown();
    }
    EXPECT_TRUE(errorWindow().loaded());  // "Restart (0)" stays for a second
    toolkit.advance(999);
    EXPECT_TRUE(errorWindow().loaded());
    toolkit.advance(1);
    // Inside the failed routine's handler the old session is over and the
    // new one not yet begun.
    restarted = !errorWindow().loaded() && !guard().loaded() && form1.visible();
  };
  failingRoutine();
  toolkit.advance(0);  // the message loop runs the restart
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions.front(), "Restart (30)");
  EXPECT_EQ(captions[1], "Restart (29)");
  EXPECT_EQ(captions.back(), "Restart (0)");
  EXPECT_TRUE(restarted);
  EXPECT_EQ(form1.ErrorCount.text(), "1");
  EXPECT_EQ(guard().Label2.caption(), "INITIATING");  // a fresh guard window
}

TEST_F(ErrorWindowTest, TheCountdownStopsAtTheRestartLimit) {
  startSession(true);
  form1.ErrorCount.setText("2");
  toolkit.onModal = [&](tk::Form&) { toolkit.advance(31000); };
  failingRoutine();
  EXPECT_EQ(form1.ErrorCount.text(), "3");
  bool countdown = true;
  toolkit.onModal = [&](tk::Form&) {
    countdown = errorWindow().Timer1.enabled();
    EXPECT_EQ(errorWindow().Command2.caption(), "Restart");
    errorWindow().GoMain();
  };
  failingRoutine();
  EXPECT_FALSE(countdown);
  EXPECT_EQ(form1.ErrorCount.text(), "3");
}

TEST_F(ErrorWindowTest, AManualRestartLeavesTheCounterAlone) {
  startSession(true);
  toolkit.onModal = [&](tk::Form&) {
    toolkit.advance(5000);
    errorWindow().Command2.click();
  };
  failingRoutine();
  toolkit.advance(0);
  EXPECT_EQ(form1.ErrorCount.text(), "0");
  EXPECT_TRUE(guard().visible());
  EXPECT_FALSE(errorWindow().loaded());
}

TEST_F(ErrorWindowTest, StopRestartCountdownEndsItForThisWindow) {
  startSession(true);
  toolkit.onModal = [&](tk::Form&) {
    errorWindow().Command4.click();
    EXPECT_EQ(errorWindow().Command2.caption(), "Restart");
    EXPECT_EQ(errorWindow().outerHeight(), 3540);
    toolkit.advance(60000);
    EXPECT_TRUE(errorWindow().loaded());
    errorWindow().userPressedEnter();  // Enter is "Stop"
  };
  failingRoutine();
  EXPECT_FALSE(guard().loaded());
  EXPECT_EQ(form1.ErrorCount.text(), "0");
}

// What the toolkit holds when an error window opens; a restart that started
// inside the last one's display would hold one level more each time.
struct Held {
  std::size_t modalStack, errorDisplays, ownedBySettings, ownedByGuard, timers, windows, tasks;
  int handles;
  friend bool operator==(const Held&, const Held&) = default;
};

std::ostream& operator<<(std::ostream& out, const Held& h) {
  return out << h.modalStack << " modal, " << h.errorDisplays << " error displays, "
             << h.ownedBySettings << "/" << h.ownedByGuard << " owned, " << h.timers << " timers, "
             << h.windows << " windows, " << h.tasks << " tasks, " << h.handles << " handles";
}

// An unattended idle server whose scan fails at every run: the countdown
// restarts while the limit allows, and the host's "Restart" after that.
TEST_F(ErrorWindowTest, AThousandRestartsEachStartFromTheMessageLoop) {
  for (bool safeMode : {false, true}) {
    SCOPED_TRACE(safeMode ? "Safe Mode" : "no Safe Mode");
    form1.Check1.setValue(1);
    form1.Check22.setValue(safeMode ? 1 : 0);
    form1.ErrorCount.setText("0");
    // The host on a level too wide to guard: the play area's test overflows.
    form1.Check21.setValue(1);
    system.poke32(gamelink::slotAddress(gamelink::kVersion123, 1, gamelink::player::inUse), 1);
    system.poke32(gamelink::kVersion123.levelWidth, 2147483647);
    int restarts = 0;
    int automatic = 0;
    int startedInside = 0;
    std::vector<Held> held;
    toolkit.onModal = [&](tk::Form& shown) {
      if (&shown == &guard()) {
        toolkit.advance(3600000);  // until the guard window goes
        return;
      }
      const std::size_t countdown = errorWindow().Timer1.enabled() ? 1 : 0;
      held.push_back({toolkit.modalStack().size(), errorWindow().modalDisplays(),
                      form1.ownedForms(), guard().ownedForms(),
                      toolkit.scheduledTimers() - countdown, toolkit.formWindows(),
                      toolkit.postedTasks(), system.openHandleCount()});
      if (++restarts > 1000) return errorWindow().GoMain();
      if (errorWindow().Timer1.enabled()) {
        ++automatic;
        toolkit.advance(3600000);  // until the countdown restarts
      } else {
        toolkit.advance(60000);  // the host comes by a minute later
        errorWindow().Command2.click();
      }
      // The old session is over here; the new one begins after this returns.
      if (guard().loaded()) ++startedInside;
    };
    form1.Command2.click();
    // Each error comes at the session's first scans, so a thousand restarts
    // come in well under two thousand minutes (some 850 without Safe Mode).
    // Bounded: should the errors stop, the test fails instead of spinning.
    constexpr int kMinutesAllowed = 2000;
    for (int minute = 0; restarts <= 1000 && minute < kMinutesAllowed && !HasFatalFailure();
         ++minute) {
      toolkit.advance(60000);
    }
    ASSERT_EQ(held.size(), 1001u);
    const Held first = held.front();
    EXPECT_EQ(first.modalStack, safeMode ? 2u : 1u);
    EXPECT_EQ(first.errorDisplays, 1u);
    EXPECT_EQ(first.ownedBySettings, safeMode ? 1u : 0u);
    EXPECT_EQ(first.ownedByGuard, 1u);
    EXPECT_EQ(first.tasks, 0u);
    EXPECT_EQ(first.handles, 0);
    for (std::size_t i = 1; i < held.size(); ++i) {
      if (held[i] == first) continue;
      ADD_FAILURE() << "error window " << i + 1 << ": " << held[i] << ", the first: " << first;
      break;
    }
    EXPECT_EQ(startedInside, 0);
    // Both kinds of restart came, forgiveness letting the countdown back in.
    EXPECT_GT(automatic, 10);
    EXPECT_LT(automatic, 1000);
    EXPECT_FALSE(guard().loaded());
    EXPECT_TRUE(form1.enabled() && form1.visible());
    toolkit.onModal = nullptr;
  }
}

TEST_F(ErrorWindowTest, OneRestartIsForgivenEverySixMinutes) {
  form1.ErrorCount.setText("2");
  std::vector<std::string> counts;
  for (int minute = 1; minute <= 13; ++minute) {
    toolkit.advance(60000);
    counts.push_back(form1.Text1.text() + "/" + form1.ErrorCount.text());
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"4/2", "3/2", "2/2", "1/2", "0/2", "5/1", "4/1",
                                              "3/1", "2/1", "1/1", "0/1", "5/0", "4/0"}));
  toolkit.advance(6 * 60000);
  EXPECT_EQ(form1.ErrorCount.text(), "0");  // never below zero
  EXPECT_EQ(form1.Text1.text(), "4");
}

}  // namespace
}  // namespace quellmark::testing
