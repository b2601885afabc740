// Guard sessions of the real program beside the stand-in game.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "gamelink/address_set.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/mouse_driver.h"
#include "tests/e2e/quellmark_session.h"
#include "toolkit/window_names.h"
#include "ui/guard_messages.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

// The guard window's menu commands, and the tray icon's callback with the
// mouse event in lParam.
constexpr WPARAM kShow = quellmark::kShowCommand;
constexpr WPARAM kTrayStop = quellmark::kTrayStopCommand;
constexpr WPARAM kMinimize = quellmark::kMinimizeCommand;
constexpr WPARAM kCheaterList = quellmark::kCheaterListCommand;
constexpr UINT kTrayCallback = quellmark::kTrayCallbackMessage;
constexpr LPARAM kTrayDoubleClick = quellmark::kTrayDoubleClick;
constexpr LPARAM kTrayRightButtonUp = quellmark::kTrayRightButtonUp;

class GuardSessionE2E : public QuellmarkSession {
 protected:
  void command(HWND window, WPARAM id) { PostMessageA(window, WM_COMMAND, id, 0); }
};

struct CheckCase {
  const char* gameArguments;  // null: no game
  const char* text;
  const char* title;
};

TEST_F(GuardSessionE2E, StartSaysWhatIsWrongWithTheGame) {
  const CheckCase cases[] = {
      {nullptr, "Please run Jazz Jackrabbit 2 first.", "Error!"},
      {"--server 0", "Server not running.", "Error"},
      {"--mode 0", "Game not multiplayer game.", "Error"},
      {"--mode 6", "Game not multiplayer game.", "Error"},
  };
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.gameArguments != nullptr) startGame(c.gameArguments);
    click(child(settings, "Button", "Start"));
    OpenBox box = waitForMessageBox(tool.id());
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.title, c.title);
    answer(box);
    EXPECT_TRUE(waitUntil([&] { return !messageBoxOpen(tool.id()); }));
    EXPECT_EQ(FindWindowA(tk::kFormClass, "Quellmark server"), nullptr);
    EXPECT_TRUE(isVisible(settings));
    game.kill();
  }
}

TEST_F(GuardSessionE2E, EnterStartsASessionAndEscapeStopsIt) {
  startGame("--version 1.23 --player 1 Host");
  HWND settings = startTool();
  pressKey(settings, VK_RETURN);  // "Start" is the default button
  HWND guard = waitForWindow(tk::kFormClass, "Quellmark server", milliseconds(5000));
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  EXPECT_FALSE(isVisible(settings));
  EXPECT_TRUE(isVisible(guard));
  EXPECT_EQ(windowText(child(guard, "Button", "MENU")), "MENU");
  screenshot("guard_window");
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
}

TEST_F(GuardSessionE2E, SafeModeKeepsTheSettingsVisibleButDisabled) {
  startGame("--version 1.24");
  HWND settings = startTool();
  click(checkBox(settings, "Safe Mode"));
  settle(milliseconds(200));
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  EXPECT_TRUE(isVisible(settings));
  EXPECT_FALSE(isEnabled(settings));
  HWND stop = child(guard, "Button", "STOP");
  ASSERT_NE(stop, nullptr);
  click(stop);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
  EXPECT_TRUE(waitUntil([&] { return isEnabled(settings) && isVisible(settings); }));
}

// As a restarting Explorer does: it has lost every icon, and once its taskbar
// is there again it tells every window so.
TEST_F(GuardSessionE2E, TheIconComesBackWhenTheShellsTaskbarIsMadeAgain) {
  startGame("--version 1.23");
  HWND settings = startTool();
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  command(guard, kMinimize);
  ASSERT_TRUE(waitUntil([] { return trayShown(); }));
  NOTIFYICONDATAA icon{};
  icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
  icon.hWnd = guard;
  icon.uID = 1;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &icon));
  ASSERT_TRUE(waitUntil([] { return !trayShown(); }));
  PostMessageA(guard, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(waitUntil([] { return trayShown(); }));
  // It is the guard window's own icon: its double click brings the window back.
  PostMessageA(guard, kTrayCallback, 0, kTrayDoubleClick);
  EXPECT_TRUE(waitUntil([&] { return isVisible(guard) && !IsIconic(guard); }));
  EXPECT_TRUE(waitUntil([] { return !trayShown(); }));
  // Shown, the window puts no icon into a new taskbar.
  PostMessageA(guard, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  settle(milliseconds(500));
  EXPECT_FALSE(trayShown());
  pressKey(guard, VK_ESCAPE);
}

TEST_F(GuardSessionE2E, MinimizeHidesInTheTrayAndShowOrADoubleClickBringsItBack) {
  startGame("--version 1.23");
  HWND settings = startTool();
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  for (bool byDoubleClick : {false, true}) {
    SCOPED_TRACE(byDoubleClick ? "double click on the icon" : "Show");
    command(guard, kMinimize);
    EXPECT_TRUE(waitUntil([&] { return !isVisible(guard); }));
    EXPECT_TRUE(waitUntil([&] { return IsIconic(guard) != FALSE; }));
    // Wine's desktop shows its tray while it holds an icon.
    EXPECT_TRUE(waitUntil([] { return trayShown(); }));
    if (!byDoubleClick) screenshot("guard_in_tray");
    if (byDoubleClick) {
      PostMessageA(guard, kTrayCallback, 0, kTrayDoubleClick);
    } else {
      command(guard, kShow);
    }
    EXPECT_TRUE(waitUntil([&] { return isVisible(guard) && !IsIconic(guard); }));
    EXPECT_TRUE(waitUntil([] { return !trayShown(); }));
  }
  command(guard, kMinimize);
  EXPECT_TRUE(waitUntil([&] { return !isVisible(guard); }));
  command(guard, kTrayStop);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

// Clicked where the shell shows it, as a host does: the shell sends the
// icon's events as the icon was added (its callback message, and the single
// click as NIN_SELECT, which only NOTIFYICON_VERSION_4 brings).
TEST_F(GuardSessionE2E, OneClickOrTwoOnTheIconInTheShellsTrayBringTheWindowBack) {
  startGame("--version 1.23");
  HWND settings = startTool();
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  for (int clicks : {1, 2}) {
    SCOPED_TRACE(clicks);
    command(guard, kMinimize);
    ASSERT_TRUE(waitUntil([&] { return !isVisible(guard) && trayShown(); }));
    const POINT icon = firstTrayIconPlace();
    ASSERT_TRUE(clicks == 1 ? clickMouse(icon) : doubleClickMouse(icon));
    EXPECT_TRUE(waitUntil([&] { return isVisible(guard) && !IsIconic(guard); }));
    EXPECT_TRUE(waitUntil([] { return !trayShown(); }));
    parkMouse();
  }
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
}

TEST_F(GuardSessionE2E, AMouseMoveAsFarAsTheTrayCodesOverTheShownWindowOpensNothing) {
  // At a high resolution the window is wider than 515 pixels.
  startGame("--version 1.23");
  HWND settings = startTool();
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  PostMessageA(guard, WM_MOUSEMOVE, 0, MAKELPARAM(kTrayRightButtonUp, 10));
  PostMessageA(guard, WM_MOUSEMOVE, 0, MAKELPARAM(kTrayDoubleClick, 10));
  settle(milliseconds(500));
  HWND menu = windowOfProcess(tool.id(), "#32768");
  EXPECT_FALSE(menu != nullptr && isVisible(menu));
  EXPECT_TRUE(isVisible(guard));
  pressKey(guard, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
}

TEST_F(GuardSessionE2E, TheCheaterListWindowTogglesFromTheMenu) {
  startGame("--version 1.23");
  HWND settings = startTool();
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  command(guard, kCheaterList);
  HWND list = nullptr;
  EXPECT_TRUE(waitUntil([&] {
    list = FindWindowA(tk::kFormClass, "Cheater list");
    return list != nullptr && isVisible(list);
  }));
  command(guard, kCheaterList);
  EXPECT_TRUE(waitUntil([&] { return !isVisible(list); }));
  command(guard, kCheaterList);
  EXPECT_TRUE(waitUntil([&] { return isVisible(list); }));
  // Its close box only hides it: the same window comes back.
  PostMessageA(list, WM_CLOSE, 0, 0);
  EXPECT_TRUE(waitUntil([&] { return !isVisible(list); }));
  EXPECT_TRUE(IsWindow(list));
  command(guard, kCheaterList);
  EXPECT_TRUE(waitUntil([&] { return isVisible(list); }));
  pressKey(guard, VK_ESCAPE);
  // Closing the guard window hides the cheater list window too.
  EXPECT_TRUE(waitUntil([&] { return !isVisible(list); }));
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

TEST_F(GuardSessionE2E, ClosingTheGameEndsTheSessionSilently) {
  startGame("--version 1.23");
  HWND settings = startTool();
  selectCombo(nthChild(settings, "ComboBox", 1), 0);  // scan every 0.1 s
  settle(milliseconds(200));
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  PostMessageA(windowOfProcess(game.id(), "DDWndClass"), WM_CLOSE, 0, 0);
  EXPECT_TRUE(game.waitForExit(milliseconds(5000)));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }, milliseconds(5000)));
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
  settle(milliseconds(300));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
}

TEST_F(GuardSessionE2E, IdleServerStartsTheHostWithoutShieldAndFlight) {
  startGame("--version 1.23 --player 1 Host --set 1 shield 6 --set 1 flyMode -1");
  HWND settings = startTool();
  GameMemory memory(game.id());
  const auto shield = gamelink::slotAddress(gamelink::kVersion123, 1, gamelink::player::shield);
  const auto fly = gamelink::slotAddress(gamelink::kVersion123, 1, gamelink::player::flyMode);
  ASSERT_EQ(memory.read32(shield), 6);
  ASSERT_EQ(memory.read32(fly), -1);
  click(child(settings, "Button", "Idle server"));  // the page selector
  settle(milliseconds(100));
  click(checkBox(settings, "Idle server"));
  settle(milliseconds(200));
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(memory.read32(shield), 0);
  EXPECT_EQ(memory.read32(fly), 0);
  pressKey(guard, VK_ESCAPE);
}

}  // namespace
}  // namespace e2e
