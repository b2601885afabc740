// The error window of the real program under real message loops, opened by a
// scan that really fails: a level 2147483647 tiles wide overflows the play
// area check.

#include <gtest/gtest.h>

#include "gamelink/address_set.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"
#include "toolkit/window_names.h"
#include "ui/guard_messages.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

constexpr const char* kOverflowingLevel = "--version 1.23 --player 1 Host --level 2147483647 64";
// The guard window's menu commands, and the tray icon's callback.
constexpr WPARAM kTrayStop = quellmark::kTrayStopCommand;
constexpr WPARAM kMinimize = quellmark::kMinimizeCommand;
constexpr UINT kTrayCallback = quellmark::kTrayCallbackMessage;
constexpr LPARAM kTrayRightButtonUp = quellmark::kTrayRightButtonUp;

int screenPixels(int twips) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return MulDiv(twips, dpi, 1440);
}

// The window's client area, in screen coordinates.
RECT clientOnScreen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

RECT windowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

class ErrorWindowE2E : public QuellmarkSession {
 protected:
  // A scan every 0.1 s with the check that overflows, and what else is asked.
  HWND prepare(bool idle, bool safeMode) {
    HWND settings = startTool();
    selectCombo(nthChild(settings, "ComboBox", 1), 0);
    settle(milliseconds(100));
    if (safeMode) tickBox(settings, "Server", "Safe Mode");
    if (idle) tickBox(settings, "Idle server", "Idle server");
    tickBox(settings, "Misc", "Play Area Guard");
    return settings;
  }
  // The error window that is not the one before.
  HWND waitForErrorWindow(HWND before = nullptr, milliseconds timeout = milliseconds(15000)) {
    HWND error = nullptr;
    waitUntil(
        [&] {
          error = FindWindowA(tk::kFormClass, "ERROR WARNING!");
          return error != nullptr && error != before && isVisible(error);
        },
        timeout);
    return error != before ? error : nullptr;
  }
  void mendTheLevel() {
    GameMemory memory(game.id());
    memory.write32(gamelink::kVersion123.levelWidth, 64);
  }
  bool menuOpen() {
    HWND menu = windowOfProcess(tool.id(), "#32768");
    return menu != nullptr && isVisible(menu);
  }
  // The control with the keyboard focus in the tool.
  HWND focusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
  }
};

TEST_F(ErrorWindowE2E, OwnedByTheGuardWindowAndModalOverItTillItsCloseBox) {
  startGame(kOverflowingLevel);
  HWND settings = prepare(false, false);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND error = waitForErrorWindow();
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(waitUntil([&] { return GetWindow(error, GW_OWNER) == guard; }));
  EXPECT_FALSE(isEnabled(guard));
  EXPECT_EQ(guardStatus(guard), "ERROR");
  // Owned, it asks for a taskbar button of its own, to flash in while the
  // guard window is hidden in the tray (Wine's taskbar shows no owned window).
  EXPECT_NE(GetWindowLongA(error, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  // No countdown without an idle server: "Stop Restart Countdown" lies out of sight.
  EXPECT_EQ(windowText(child(error, "Button", "Restart")), "Restart");
  HWND stopCountdown = child(error, "Button", "Stop Restart Countdown");
  ASSERT_NE(stopCountdown, nullptr);
  EXPECT_GE(windowRect(stopCountdown).top, clientOnScreen(error).bottom);

  PostMessageA(error, WM_CLOSE, 0, 0);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(error); }));
  // Guarding stays halted: the guard window says so and no new failure comes.
  EXPECT_TRUE(waitUntil([&] { return isEnabled(guard); }, milliseconds(300)));
  settle(milliseconds(500));
  EXPECT_EQ(FindWindowA(tk::kFormClass, "ERROR WARNING!"), nullptr);
  EXPECT_EQ(guardStatus(guard), "ERROR");
  EXPECT_TRUE(tool.running());
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard) && isVisible(settings); }));
}

TEST_F(ErrorWindowE2E, OnAnIdleServerItGrowsToShowStopRestartCountdown) {
  startGame(kOverflowingLevel);
  HWND settings = prepare(true, false);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND error = waitForErrorWindow();
  ASSERT_NE(error, nullptr);
  HWND restart = nthChild(error, "Button", 0);
  EXPECT_TRUE(waitUntil([&] { return windowText(restart) == "Restart (30)"; }, milliseconds(500)));
  const RECT grown = windowRect(error);
  EXPECT_EQ(grown.bottom - grown.top, screenPixels(3930));
  HWND stopCountdown = child(error, "Button", "Stop Restart Countdown");
  ASSERT_NE(stopCountdown, nullptr);
  EXPECT_TRUE(isVisible(stopCountdown));
  EXPECT_LE(windowRect(stopCountdown).bottom, clientOnScreen(error).bottom);
  EXPECT_TRUE(waitUntil([&] { return windowText(restart) == "Restart (29)"; }, milliseconds(1500)));
  screenshot("error_window_countdown");

  click(stopCountdown);
  EXPECT_TRUE(waitUntil([&] { return windowText(restart) == "Restart"; }, milliseconds(500)));
  const RECT shrunk = windowRect(error);
  EXPECT_EQ(shrunk.bottom - shrunk.top, screenPixels(3540));
  EXPECT_GE(windowRect(stopCountdown).top, clientOnScreen(error).bottom);
  settle(milliseconds(1200));
  EXPECT_EQ(windowText(restart), "Restart");  // the countdown does not come back

  click(child(error, "Button", "Stop"));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(error) && !IsWindow(guard); }));
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

TEST_F(ErrorWindowE2E, OnAnIdleServerTheCountdownRestartsThreeTimesThenWaitsForTheHost) {
  startGame(std::string(kOverflowingLevel) + " --player 2 Guest");
  HWND settings = prepare(true, false);
  ASSERT_NE(startGuarding(settings), nullptr);
  HWND error = waitForErrorWindow();
  ASSERT_NE(error, nullptr);
  const std::string line = windowText(nthChild(error, "Edit", 0));
  EXPECT_EQ(line.rfind("sub =Timer1_timer - important code, error number =6, error type =Overflow, "
                       "ver =0, hwnd =", 0), 0u) << line;
  EXPECT_NE(line.find(", final =2147483647, i =1, cheat =False, chnamer =none, chtype =0"),
            std::string::npos) << line;
  // Each countdown restarts guarding after 31 s, and the fresh session fails
  // again at once; three restarts are all that may be outstanding.
  for (int restart = 1; restart <= 3; ++restart) {
    SCOPED_TRACE(restart);
    EXPECT_EQ(windowText(nthChild(error, "Button", 0)), "Restart (30)");
    HWND next = waitForErrorWindow(error, milliseconds(36000));
    ASSERT_NE(next, nullptr);
    error = next;
  }
  HWND restart = nthChild(error, "Button", 0);
  settle(milliseconds(1500));
  EXPECT_EQ(windowText(restart), "Restart");
  const RECT plain = windowRect(error);
  EXPECT_LT(plain.bottom - plain.top, screenPixels(3930));
  click(child(error, "Button", "Stop"));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(error); }));
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

TEST_F(ErrorWindowE2E, InSafeModeRestartOpensAFreshModalGuardWindow) {
  startGame(kOverflowingLevel);
  HWND settings = prepare(false, true);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND error = waitForErrorWindow();
  ASSERT_NE(error, nullptr);
  EXPECT_FALSE(isEnabled(settings));
  EXPECT_FALSE(isEnabled(guard));
  mendTheLevel();
  click(child(error, "Button", "Restart"));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(error) && !IsWindow(guard); }));
  HWND again = waitForWindow(tk::kFormClass, "Quellmark server");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(again) == "ON GUARD"; }));
  EXPECT_TRUE(isEnabled(again));
  EXPECT_TRUE(isVisible(settings));
  EXPECT_FALSE(isEnabled(settings));  // modal over the settings, as the first one was
  click(child(again, "Button", "STOP"));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(again); }));
  EXPECT_TRUE(waitUntil([&] { return isEnabled(settings) && isVisible(settings); }));
}

TEST_F(ErrorWindowE2E, UnderTheErrorWindowTheTrayIconOpensNoMenu) {
  startGame("--version 1.23 --player 1 Host --level 64 64");
  HWND settings = prepare(false, false);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  PostMessageA(guard, WM_COMMAND, kMinimize, 0);
  ASSERT_TRUE(waitUntil([&] { return !isVisible(guard) && trayShown(); }));
  // In the tray, a right click on the icon opens its menu; Esc closes it.
  PostMessageA(guard, kTrayCallback, 0, kTrayRightButtonUp);
  ASSERT_TRUE(waitUntil([&] { return menuOpen(); }));
  pressKey(guard, VK_ESCAPE);
  ASSERT_TRUE(waitUntil([&] { return !menuOpen(); }));

  GameMemory memory(game.id());
  memory.write32(gamelink::kVersion123.levelWidth, 2147483647);
  HWND error = waitForErrorWindow();
  ASSERT_NE(error, nullptr);
  PostMessageA(guard, kTrayCallback, 0, kTrayRightButtonUp);
  PostMessageA(guard, WM_COMMAND, kTrayStop, 0);
  settle(milliseconds(500));
  EXPECT_FALSE(menuOpen());
  EXPECT_TRUE(IsWindow(guard));
  EXPECT_TRUE(IsWindow(error) && isVisible(error));
  EXPECT_TRUE(trayShown());

  click(child(error, "Button", "Stop"));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(error) && !IsWindow(guard); }));
  EXPECT_TRUE(waitUntil([] { return !trayShown(); }));
  EXPECT_TRUE(isVisible(settings));
}

TEST_F(ErrorWindowE2E, EnterPressesTheButtonTabbedTo) {
  startGame(kOverflowingLevel);
  HWND settings = prepare(false, false);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND error = waitForErrorWindow();
  ASSERT_NE(error, nullptr);
  HWND exit = child(error, "Button", "Exit ");
  ASSERT_NE(exit, nullptr);
  for (int tab = 0; tab < 4 && focusOf(error) != exit; ++tab) {
    pressKey(error, VK_TAB);
    settle(milliseconds(100));
  }
  ASSERT_EQ(focusOf(error), exit);
  pressKey(error, VK_RETURN);  // "Exit ", not the default "Stop"
  EXPECT_TRUE(tool.waitForExit(milliseconds(15000)));
}

TEST_F(ErrorWindowE2E, TwentySafeModeRestartsGiveBackWhatTheClosedWindowsHeld) {
  startGame(kOverflowingLevel);
  HWND settings = prepare(true, true);
  ASSERT_NE(startGuarding(settings), nullptr);
  HWND error = waitForErrorWindow();
  ASSERT_NE(error, nullptr);
  Footprint afterFirst;
  for (int restart = 1; restart <= 20; ++restart) {
    SCOPED_TRACE(restart);
    click(child(error, "Button", "Restart (30)"));
    error = waitForErrorWindow(error);
    ASSERT_NE(error, nullptr);
    if (restart == 1) {
      settle(milliseconds(300));
      afterFirst = footprintOf(tool.id());
    }
  }
  settle(milliseconds(300));
  const Footprint afterLast = footprintOf(tool.id());
  std::printf("after the first restart: %s\nafter the 20th: %s\n", describe(afterFirst).c_str(),
              describe(afterLast).c_str());
  // The system's GDI and USER counts say 0 under Wine, so they are printed,
  // not held: the toolkit probe holds the back end's own count of them.
  EXPECT_EQ(afterLast.windows, afterFirst.windows);
  // Each window kept would hold its backdrop: some 250 KB for the error window.
  EXPECT_LT(afterLast.committed, afterFirst.committed + 1024 * 1024);

  HWND guard = FindWindowA(tk::kFormClass, "Quellmark server");
  click(child(error, "Button", "Stop"));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(error) && !IsWindow(guard); }));
  EXPECT_TRUE(waitUntil([&] { return isEnabled(settings) && isVisible(settings); }));
}

}  // namespace
}  // namespace e2e
