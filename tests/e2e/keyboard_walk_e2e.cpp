// Every window of the real program walked with the keyboard alone, typed as
// a keyboard types it: after every key, where the focus is. The focus never
// rests on a control nobody sees, and Shift+F10 asks for a context menu and
// leaves the keyboard where it was.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/focus_walk.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"
#include "tests/e2e/standin_log.h"
#include "toolkit/window_names.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

constexpr const char* kOverflowingLevel = "--version 1.23 --player 1 Host --level 2147483647 64";

bool inMenuMode(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return (info.flags & GUI_INMENUMODE) != 0;
}

bool showsDefaultBorder(HWND button) {
  return (GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

class KeyboardWalkE2E : public QuellmarkSession {
 protected:
  // The error window of a failed guard on an idle server: its countdown runs.
  HWND openErrorWindowCountingDown() {
    startGame(kOverflowingLevel);
    HWND settings = startTool();
    chooseFastestScan(settings);
    tickBox(settings, "Idle server", "Idle server");
    tickBox(settings, "Misc", "Play Area Guard");
    if (startGuarding(settings) == nullptr) return nullptr;
    HWND error = shownErrorWindow();
    settle(milliseconds(200));
    return error;
  }

  // Once the countdown's button has gone below the window's edge, the focus
  // and the default border are on "Stop", and Enter presses it: the window
  // goes and the settings come back.
  void expectStopTakesOver(HWND error, HWND countdown, HWND stop) {
    EXPECT_TRUE(showsDefaultBorder(stop));
    EXPECT_FALSE(showsDefaultBorder(countdown));
    type(key("Enter", VK_RETURN));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(error) || !isVisible(error); }));
    HWND settings = FindWindowA(tk::kFormClass, "Project Quellmark");
    EXPECT_TRUE(waitUntil([&] { return settings != nullptr && isVisible(settings); }));
  }
};

TEST_F(KeyboardWalkE2E, TheSettingsAndAboutWindowsWalkedKeyByKey) {
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  HWND start = child(settings, "Button", "Start");
  HWND about = child(settings, "Button", "About");
  HWND exit = child(settings, "Button", "Exit");
  HWND version = nthChild(settings, "ComboBox", 0);
  HWND refresh = nthChild(settings, "ComboBox", 1);
  HWND action = nthChild(settings, "ComboBox", 2);
  HWND list = child(settings, "ListBox", "List of cheaters");
  HWND clear = child(settings, "Button", "Clear");
  HWND serverPage = child(settings, "Button", "Server");
  HWND listPage = child(settings, "Button", "Cheater list");
  const Chord tab = key("Tab", VK_TAB);
  const Chord backTab = shifted("Shift+Tab", VK_TAB);
  const Chord shiftF10 = shifted("Shift+F10", VK_F10);
  FocusWalk walk(settings);
  walk.expectFocus("start", start);
  walk.press(tab, about);
  walk.press(tab, exit);
  // "Auto" stands above the version list, beside its label.
  walk.press(tab, child(settings, "Button", "Auto"));
  walk.press(tab, version);
  walk.press(tab, refresh);
  walk.press(tab, action);
  walk.press(tab, checkBox(settings, "InstaGib"));
  walk.press(tab, checkBox(settings, "Safe Mode"));
  walk.press(tab, serverPage);
  walk.press(backTab, checkBox(settings, "Safe Mode"));
  walk.press(alt('v'), version);
  // Nothing answers Shift+F10 on a list of choices: the keyboard stays live.
  walk.press(shiftF10, version);
  walk.press(tab, refresh);
  walk.press(alt('c'), listPage);
  walk.press(tab, start);
  walk.press(tab, about);
  walk.press(tab, exit);
  walk.press(tab, list);
  walk.press(tab, clear);
  walk.press(shiftF10, clear);
  walk.press(tab, listPage);
  walk.press(shiftF10, listPage);
  walk.press(backTab, clear);
  EXPECT_EQ(walk.found(), walk.expected());
  EXPECT_FALSE(inMenuMode(settings));
  // Plain F10 keeps its meaning: the window menu's mode, until Esc.
  type(key("F10", VK_F10));
  EXPECT_TRUE(waitUntil([&] { return inMenuMode(settings); }));
  type(key("Esc", VK_ESCAPE));
  EXPECT_TRUE(waitUntil([&] { return !inMenuMode(settings); }));
  EXPECT_EQ(focusOf(settings), clear);
  // F10 held, Shift pressed meanwhile, then both let go: from the Shift+F10
  // on, F10 asks for a context menu and for nothing more, also as it goes up
  // (where Windows would enter the window menu's mode; Wine does so only
  // when it saw F10 go down, as it did here before Shift).
  typeStrokes(
      {{VK_F10, false}, {VK_SHIFT, false}, {VK_F10, false}, {VK_F10, true}, {VK_SHIFT, true}});
  EXPECT_FALSE(waitUntil([&] { return inMenuMode(settings); }, milliseconds(1000)));
  if (inMenuMode(settings)) type(key("Esc", VK_ESCAPE));
  EXPECT_TRUE(waitUntil([&] { return !inMenuMode(settings) && focusOf(settings) == clear; }));

  // The about window, opened by its access key, and back.
  type(alt('a'));
  HWND aboutWindow = waitForWindow(tk::kFormClass, "About Project Quellmark");
  ASSERT_NE(aboutWindow, nullptr);
  ASSERT_TRUE(waitUntil([&] { return isVisible(aboutWindow); }));
  HWND ok = child(aboutWindow, "Button", "==============> OK <==============");
  FocusWalk aboutWalk(aboutWindow);
  aboutWalk.expectFocus("opened", ok);
  aboutWalk.press(tab, ok);
  aboutWalk.press(shiftF10, ok);
  aboutWalk.press(backTab, ok);
  aboutWalk.press(key("Esc", VK_ESCAPE), about);
  EXPECT_EQ(aboutWalk.found(), aboutWalk.expected());
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(aboutWindow); }));
}

// "Stop Restart Countdown", pressed with Space, goes below the window's edge
// with the focus on it: the focus goes on to "Stop".
TEST_F(KeyboardWalkE2E, TheErrorWindowWalkedKeyByKeyAndItsCountdownStoppedWithSpace) {
  HWND error = openErrorWindowCountingDown();
  ASSERT_NE(error, nullptr);
  HWND stop = child(error, "Button", "Stop");
  HWND exit = child(error, "Button", "Exit ");
  HWND countdown = child(error, "Button", "Stop Restart Countdown");
  HWND report = nthChild(error, "Edit", 0);
  ASSERT_NE(countdown, nullptr);
  const Chord tab = key("Tab", VK_TAB);
  FocusWalk walk(error);
  walk.expectFocus("opened", stop);
  walk.press(tab, exit);
  walk.press(tab, countdown);
  walk.press(key("Space", VK_SPACE), stop);
  walk.press(tab, exit);
  walk.press(tab, report);
  walk.press(tab, child(error, "Button", "Restart"));
  walk.press(tab, stop);
  walk.press(shifted("Shift+F10", VK_F10), stop);
  walk.press(shifted("Shift+Tab", VK_TAB), child(error, "Button", "Restart"));
  walk.press(tab, stop);
  EXPECT_EQ(walk.found(), walk.expected());
  expectStopTakesOver(error, countdown, stop);
}

TEST_F(KeyboardWalkE2E, TheErrorWindowsCountdownStoppedByItsAccessKeyHandsTheFocusToStop) {
  HWND error = openErrorWindowCountingDown();
  ASSERT_NE(error, nullptr);
  HWND stop = child(error, "Button", "Stop");
  HWND countdown = child(error, "Button", "Stop Restart Countdown");
  ASSERT_NE(countdown, nullptr);
  FocusWalk walk(error);
  walk.expectFocus("opened", stop);
  walk.press(key("Tab", VK_TAB), child(error, "Button", "Exit "));
  walk.press(alt('c'), stop);
  EXPECT_EQ(walk.found(), walk.expected());
  expectStopTakesOver(error, countdown, stop);
}

TEST_F(KeyboardWalkE2E, TheGuardAndCheaterListWindowsWalkedKeyByKeyAndEscPutsTheListAway) {
  const std::string log = freshLogPath("keyboard_walk.log");
  startGame("--version 1.23 --log " + log + " --player 1 Host --player 7 Lori --set 7 hearts 9");
  HWND settings = startTool();
  chooseFastestScan(settings);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  // The kick brings the game to the front; the walk begins after it.
  ASSERT_EQ(waitForEvents(log, "kick").size(), 1u);
  HWND menuButton = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (menuButton = child(guard, "Button", "MENU")) != nullptr; }));
  const Chord tab = key("Tab", VK_TAB);
  const Chord shiftF10 = shifted("Shift+F10", VK_F10);
  FocusWalk guardWalk(guard);
  guardWalk.expectFocus("opened", menuButton);
  // "Stop" lies below the window's edge: "MENU" is the only tab stop.
  guardWalk.press(tab, menuButton);
  guardWalk.press(shiftF10, menuButton);
  guardWalk.press(shifted("Shift+Tab", VK_TAB), menuButton);
  EXPECT_EQ(guardWalk.found(), guardWalk.expected());
  EXPECT_FALSE(inMenuMode(guard));

  PostMessageA(guard, WM_COMMAND, quellmark::kCheaterListCommand, 0);
  HWND window = waitForWindow(tk::kFormClass, "Cheater list");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(waitUntil([&] { return isVisible(window); }));
  HWND list = child(window, "ListBox", "Cheaters");
  HWND clear = child(window, "Button", "Clear");
  ASSERT_TRUE(waitUntil([&] { return listItems(list).size() == 1; }));
  FocusWalk listWalk(window);
  listWalk.expectFocus("shown", list);
  listWalk.press(tab, clear);
  listWalk.press(shiftF10, clear);
  listWalk.press(tab, list);
  listWalk.press(shiftF10, list);
  listWalk.press(tab, clear);
  EXPECT_EQ(listWalk.found(), listWalk.expected());
  EXPECT_FALSE(inMenuMode(window));
  EXPECT_EQ(listItems(list).size(), 1u);  // Shift+F10 pressed nothing
  // Esc puts the window away as its close box does, and keeps its list.
  type(key("Esc", VK_ESCAPE));
  EXPECT_TRUE(waitUntil([&] { return !isVisible(window); }));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_TRUE(isVisible(guard));
  EXPECT_EQ(listItems(list).size(), 1u);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The longest run of pixels of that colour along one row of the screen.
int longestRun(int y, int left, int right, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  int longest = 0;
  int run = 0;
  for (int x = left; x < right; ++x) {
    run = GetPixel(screen, x, y) == colour ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  ReleaseDC(nullptr, screen);
  return longest;
}

// Under the access key's letter, on the lowest row of the button's face (the
// two rows below it are the button's edge): a line as wide as the letter.
bool showsUnderline(HWND button) {
  RECT rect{};
  GetWindowRect(button, &rect);
  const int lowestFaceRow = rect.bottom - 3;
  return longestRun(lowestFaceRow, rect.left + 3, rect.right - 3, GetSysColor(COLOR_BTNTEXT)) >= 6;
}

TEST_F(KeyboardWalkE2E, BothClearButtonsShowTheirAccessKeysUnderlineAt96Dpi) {
  startGame("--version 1.23 --player 1 Host");
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  click(child(settings, "Button", "Cheater list"));
  HWND settingsClear = child(settings, "Button", "Clear");
  ASSERT_TRUE(waitUntil([&] { return isVisible(settingsClear); }));
  RECT size{};
  GetClientRect(settingsClear, &size);
  EXPECT_EQ(size.bottom, 13);  // as the window's design sizes it
  SetForegroundWindow(settings);
  EXPECT_TRUE(waitUntil([&] { return showsUnderline(settingsClear); }));
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  PostMessageA(guard, WM_COMMAND, quellmark::kCheaterListCommand, 0);
  HWND window = waitForWindow(tk::kFormClass, "Cheater list");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(waitUntil([&] { return isVisible(window); }));
  HWND listClear = child(window, "Button", "Clear");
  SetForegroundWindow(window);
  EXPECT_TRUE(waitUntil([&] { return showsUnderline(listClear); }));
  screenshot("clear_buttons_underline");
}

}  // namespace
}  // namespace e2e
