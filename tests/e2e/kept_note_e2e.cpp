// The note at the guard window in the real program beside the stand-in: it
// tells a kick not pressed at every turn to the window until the host clicks
// it, one told by a balloon from the tray too, lies wholly on the screen's work area, covers none
// of the window even at the screen's bottom edge or when the window is moved, and reaches a screen
// reader as it shows.

#include <gtest/gtest.h>

#include <vector>

#include "gamelink/address_set.h"
#include "tests/e2e/foreground_thief.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/mouse_driver.h"
#include "tests/e2e/quellmark_session.h"
#include "tests/e2e/shown_tip.h"
#include "ui/guard_messages.h"
#include "ui/host_notices.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
namespace player = gamelink::player;

constexpr const char* kNotKicked =
    "Could not kick Spaz: the game was not in front. Keep the game in front while you host.";

RECT rectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

RECT workAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

bool within(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return IntersectRect(&both, &a, &b) != FALSE;
}

std::vector<HWND> announced;

// What a reader announces a tip by: its showing (EVENT_OBJECT_SHOW) or a
// change of its name, which for a tip is its text.
void CALLBACK noteAnnounced(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD,
                            DWORD) {
  if ((event == EVENT_OBJECT_SHOW && object == OBJID_WINDOW) ||
      (event == EVENT_OBJECT_NAMECHANGE && object == OBJID_CLIENT)) {
    announced.push_back(window);
  }
}

class KeptNoteE2E : public QuellmarkSession {
 protected:
  std::uint32_t at(int slot, const gamelink::Field& field) {
    return gamelink::slotAddress(gamelink::kVersion123, slot, field);
  }
  // Guarding, with Spaz caught while another program is in front: not kicked.
  HWND guardWithANoticeKept(HWND settings) {
    chooseFastestScan(settings);
    HWND guard = startGuarding(settings);
    if (guard == nullptr || !waitUntil([&] { return guardStatus(guard) == "ON GUARD"; })) {
      return nullptr;
    }
    ForegroundThief thief;  // holds the front from the moment it is made
    GameMemory(game.id()).write32(at(2, player::hearts), 8);
    if (!waitUntil([&] { return guardStatus(guard) == "ERROR"; })) return nullptr;
    return guard;
  }
  // As a click on its taskbar button turns to it: raised and activated.
  void turnTo(HWND window) {
    parkMouse();
    bringToFront(window);
  }
  bool noteShows() {
    return waitUntil([&] { return shownTip(tool.id()).rfind(kNotKicked, 0) == 0; });
  }
  // Places the note's window must keep to.
  void expectNoteOnTheScreenBesideTheWindow(HWND guard) {
    HWND note = shownTipWindow(tool.id());
    ASSERT_NE(note, nullptr);
    const RECT place = rectOf(note);
    const RECT work = workAreaOf(guard);
    EXPECT_TRUE(within(place, work))
        << "note " << place.left << "," << place.top << "-" << place.right << "," << place.bottom
        << " work " << work.right << "," << work.bottom;
    EXPECT_FALSE(overlap(place, rectOf(guard)));
  }
};

TEST_F(KeptNoteE2E, TheNoteStaysAtEveryTurnUntilTheHostClicksIt) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  HWND guard = guardWithANoticeKept(settings);
  ASSERT_NE(guard, nullptr);
  HWND gameWindow = windowOfProcess(game.id(), "DDWndClass");
  turnTo(guard);
  ASSERT_TRUE(noteShows()) << "shown: '" << shownTip(tool.id()) << "'";
  expectNoteOnTheScreenBesideTheWindow(guard);
  screenshot("note_at_the_guard_window");
  // A glance at the game and back: still there.
  bringToFront(gameWindow);
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()).empty(); }));
  turnTo(guard);
  ASSERT_TRUE(noteShows());
  // The host clicks it: read, and gone for good.
  ASSERT_TRUE(clickMouse(middleOf(shownTipWindow(tool.id()))));
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()).empty(); }));
  EXPECT_EQ(GetForegroundWindow(), guard);  // the click took no activation
  bringToFront(gameWindow);
  turnTo(guard);
  ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == guard; }));
  settle(milliseconds(300));  // long enough for a note, were there one
  EXPECT_EQ(shownTip(tool.id()), "");
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// Wine moves a tip placed below the screen onto it, over the window's MENU;
// Windows leaves it below the screen, where nobody reads it.
TEST_F(KeptNoteE2E, AtTheScreensBottomEdgeTheNoteLiesAboveTheWindow) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  HWND guard = guardWithANoticeKept(settings);
  ASSERT_NE(guard, nullptr);
  const RECT work = workAreaOf(guard);
  const RECT frame = rectOf(guard);
  SetWindowPos(guard, nullptr, frame.left, work.bottom - (frame.bottom - frame.top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(waitUntil([&] { return rectOf(guard).bottom == work.bottom; }));
  turnTo(guard);
  ASSERT_TRUE(noteShows());
  expectNoteOnTheScreenBesideTheWindow(guard);
  EXPECT_LE(rectOf(shownTipWindow(tool.id())).bottom, rectOf(guard).top);
  HWND menu = child(guard, "Button", "MENU");
  EXPECT_EQ(WindowFromPoint(middleOf(menu)), menu);
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// The host drags the guard window while the note shows, so that MENU comes
// to where the note was: the note goes with the window and covers none of it.
TEST_F(KeptNoteE2E, TheNoteMovesWithTheWindow) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  HWND guard = guardWithANoticeKept(settings);
  ASSERT_NE(guard, nullptr);
  turnTo(guard);
  ASSERT_TRUE(noteShows());
  HWND menu = child(guard, "Button", "MENU");
  ASSERT_NE(menu, nullptr);
  const POINT noteMiddle = middleOf(shownTipWindow(tool.id()));
  const POINT menuMiddle = middleOf(menu);
  const RECT frame = rectOf(guard);
  const int left = frame.left + noteMiddle.x - menuMiddle.x;
  const int top = frame.top + noteMiddle.y - menuMiddle.y;
  SetWindowPos(guard, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(waitUntil([&] { return rectOf(guard).left == left && rectOf(guard).top == top; }));
  EXPECT_TRUE(waitUntil([&] { return WindowFromPoint(middleOf(menu)) == menu; }));
  ASSERT_TRUE(noteShows());
  expectNoteOnTheScreenBesideTheWindow(guard);
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// A reader hears the note as it shows. Wine tells no window's showing
// (EVENT_OBJECT_SHOW), which Windows does by itself; the program tells the
// note's name, its text, as it does the status's.
TEST_F(KeptNoteE2E, AScreenReaderHearsTheNoteAsItShows) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  // Listening from the start: the note may show as soon as the other
  // program's window goes and the guard window is the one in front.
  announced.clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_NAMECHANGE, nullptr,
                                       noteAnnounced, tool.id(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  HWND guard = guardWithANoticeKept(settings);
  ASSERT_NE(guard, nullptr);
  turnTo(guard);
  const bool heard = waitPumping(
      [&] {
        for (HWND window : announced) {
          if (className(window) == "tooltips_class32" &&
              windowText(window).rfind(kNotKicked, 0) == 0) {
            return true;
          }
        }
        return false;
      },
      milliseconds(3000));
  UnhookWinEvent(hook);
  EXPECT_TRUE(heard);
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// From the tray a notice goes up as a balloon, which goes by in seconds:
// the host who brings the guard window back from the tray reads it in the
// note.
TEST_F(KeptNoteE2E, ANoticeShownAsABalloonIsReadInTheNoteBackFromTheTray) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  chooseFastestScan(settings);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  PostMessageA(guard, WM_COMMAND, quellmark::kMinimizeCommand, 0);
  ASSERT_TRUE(waitUntil([&] { return !isVisible(guard) && trayShown(); }));
  {
    ForegroundThief thief;
    GameMemory(game.id()).write32(at(2, player::hearts), 8);
    // Wine's tray shows a balloon a moment after it is asked for one.
    ASSERT_TRUE(waitUntil(balloonShown, milliseconds(5000)));
    EXPECT_FALSE(isVisible(guard));  // told by the balloon: nothing flashes
  }
  PostMessageA(guard, WM_COMMAND, quellmark::kShowCommand, 0);
  ASSERT_TRUE(waitUntil([&] { return isVisible(guard) && !IsIconic(guard); }));
  turnTo(guard);
  EXPECT_TRUE(noteShows()) << "shown: '" << shownTip(tool.id()) << "'";
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// The server stopped: no message box, and the settings window, shown again,
// tells why in a note until the host clicks it.
TEST_F(KeptNoteE2E, GuardingThatEndsByItselfIsToldAtTheSettingsWindow) {
  startGame("--version 1.23 --player 1 Host");
  HWND settings = startTool();
  chooseFastestScan(settings);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  GameMemory(game.id()).write8(gamelink::kVersion123.serverRunning, 0);
  ASSERT_TRUE(waitUntil([&] { return isVisible(settings) && !IsWindow(guard); }));
  turnTo(settings);
  const std::string why = "Quellmark stopped guarding: the server is no longer running.";
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()) == why; }))
      << "shown: '" << shownTip(tool.id()) << "'";
  EXPECT_FALSE(messageBoxOpen(tool.id()));
  HWND note = shownTipWindow(tool.id());
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(within(rectOf(note), workAreaOf(settings)));
  EXPECT_FALSE(overlap(rectOf(note), rectOf(settings)));
  screenshot("guarding_ended_note");
  ASSERT_TRUE(clickMouse(middleOf(note)));
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()).empty(); }));
}

// A minute away, the host comes back to how many were caught meanwhile, and
// reads it again after the next kick has taken the front from him.
TEST_F(KeptNoteE2E, BackAfterAMinuteAwayTheNoteSaysWhatHappenedTillItIsClicked) {
  startGame("--version 1.23 --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  chooseFastestScan(settings);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  turnTo(guard);
  ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == guard; }));
  GameMemory memory(game.id());
  {
    ForegroundThief thief;  // the host works elsewhere
    memory.write32(at(2, player::hearts), 8);
    ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ERROR"; }));
    settle(milliseconds(quellmark::kAwayForSummaryMs));
  }
  const auto summaryShows = [&](const std::string& counts) {
    return waitUntil([&] {
      const std::string note = shownTip(tool.id());
      return note.rfind("Since ", 0) == 0 && note.find(counts) != std::string::npos;
    });
  };
  turnTo(guard);
  EXPECT_TRUE(summaryShows(": 1 caught, 0 kicked, 1 not kicked."))
      << "shown: '" << shownTip(tool.id()) << "'";
  // The next cheater is kicked with the game in front, which takes the
  // front from the host within a moment.
  bringToFront(windowOfProcess(game.id(), "DDWndClass"));
  memory.write32(at(2, player::hearts), 8);
  ASSERT_TRUE(waitUntil([&] { return memory.read32(at(2, player::inUse)) == 0; }));
  turnTo(guard);
  EXPECT_TRUE(summaryShows(": 2 caught, 1 kicked, 1 not kicked."))
      << "shown: '" << shownTip(tool.id()) << "'";
  ASSERT_TRUE(clickMouse(middleOf(shownTipWindow(tool.id()))));
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()).empty(); }));
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

}  // namespace
}  // namespace e2e
