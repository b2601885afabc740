// The real program from the keyboard alone: keys posted to its windows as a
// keyboard's would arrive, read back through the windows' own state.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "gamelink/address_set.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/mouse_driver.h"
#include "tests/e2e/quellmark_session.h"
#include "tests/e2e/shown_tip.h"
#include "toolkit/window_names.h"
#include "ui/guard_messages.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

constexpr const char* kOverflowingLevel = "--version 1.23 --player 1 Host --level 2147483647 64";
const char* const kPages[] = {"Server",  "Idle server", "Shields",
                              "Weapons", "Misc",        "Cheater list"};

LONG styleOf(HWND window) {
  return GetWindowLongA(window, GWL_STYLE);
}
bool isTabStop(HWND window) {
  return (styleOf(window) & WS_TABSTOP) != 0;
}
bool showsDefaultBorder(HWND button) {
  return (styleOf(button) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

class KeyboardE2E : public QuellmarkSession {
 protected:
  // The control with the keyboard focus in the window's thread.
  static HWND focusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
  }
  static bool focusBecomes(HWND window, HWND wanted) {
    return waitUntil([&] { return focusOf(window) == wanted; });
  }
  // Posted as the dialog manager and the controls send it.
  static void nextControl(HWND window, WPARAM which, LPARAM byHandle) {
    PostMessageA(window, WM_NEXTDLGCTL, which, byHandle);
  }
  static void focus(HWND window, HWND control) {
    nextControl(window, reinterpret_cast<WPARAM>(control), TRUE);
  }
  static void systemCharacter(HWND window, char letter) {
    PostMessageA(window, WM_SYSCHAR, static_cast<WPARAM>(letter), 1 << 29);  // Alt held
  }
  static std::vector<std::string> visiblePages(HWND settings) {
    std::vector<std::string> shown;
    for (const char* page : kPages) {
      HWND frame = groupBox(settings, page);
      if (frame != nullptr && isVisible(frame)) shown.push_back(page);
    }
    return shown;
  }
  // The window's access keys as its controls carry them: one per button, box,
  // option and label before a list in sight, none twice among what is shown
  // together.
  static void checkAccessKeys(HWND window, const std::string& where) {
    std::map<char, std::string> owners;
    HWND previous = nullptr;
    for (HWND control : children(window)) {
      const std::string text = rawWindowText(control);
      const char key = static_cast<char>(std::tolower(accessKeyOf(text)));
      const std::string kind = className(control);
      const LONG type = styleOf(control) & BS_TYPEMASK;
      const bool button = _stricmp(kind.c_str(), "Button") == 0 && type != BS_GROUPBOX;
      const bool labelOfList = previous != nullptr && _stricmp(kind.c_str(), "ComboBox") == 0 &&
                               _stricmp(className(previous).c_str(), "Static") == 0;
      if (labelOfList) {
        EXPECT_NE(accessKeyOf(rawWindowText(previous)), 0) << where << " " << windowText(previous);
      }
      previous = control;
      if (!isVisible(control)) continue;
      if (button && isTabStop(control)) {
        EXPECT_NE(key, 0) << where << " " << text;
      }
      if (key == 0) continue;
      const auto [owner, fresh] = owners.emplace(key, text);
      EXPECT_TRUE(fresh) << where << ": " << text << " and " << owner->second;
    }
  }
  HWND openErrorWindow(bool idle) {
    startGame(kOverflowingLevel);
    HWND settings = startTool();
    chooseFastestScan(settings);
    if (idle) tickBox(settings, "Idle server", "Idle server");
    tickBox(settings, "Misc", "Play Area Guard");
    if (startGuarding(settings) == nullptr) return nullptr;
    HWND error = shownErrorWindow();
    settle(milliseconds(200));
    return error;
  }
};

TEST_F(KeyboardE2E, TheErrorWindowAnswersEveryFormOfNextDialogControlAndTabLeavesTheReport) {
  HWND error = openErrorWindow(false);
  ASSERT_NE(error, nullptr);
  HWND report = nthChild(error, "Edit", 0);
  HWND restart = child(error, "Button", "Restart");
  HWND stop = child(error, "Button", "Stop");
  HWND exit = child(error, "Button", "Exit ");
  ASSERT_NE(report, nullptr);
  // The focus starts at the default button, not in the report.
  EXPECT_TRUE(focusBecomes(error, stop));
  struct Step {
    const char* what;
    WPARAM which;
    LPARAM byHandle;
    HWND lands;
  };
  const Step steps[] = {
      {"a control by its handle", reinterpret_cast<WPARAM>(report), TRUE, report},
      {"the next tab stop", 0, FALSE, restart},
      {"the one before", 1, FALSE, report},
      {"before that, round the window", 1, FALSE, exit},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    nextControl(error, step.which, step.byHandle);
    EXPECT_TRUE(focusBecomes(error, step.lands));
  }
  // Tab out of the report, as a keyboard's: to "Restart", which Enter presses.
  focus(error, report);
  ASSERT_TRUE(focusBecomes(error, report));
  pressKey(report, VK_TAB);
  ASSERT_TRUE(focusBecomes(error, restart));
  pressKey(restart, VK_RETURN);
  HWND again = nullptr;
  EXPECT_TRUE(waitUntil(
      [&] {
        again = FindWindowA(tk::kFormClass, "ERROR WARNING!");
        return again != nullptr && again != error && isVisible(again);
      },
      milliseconds(3000)));
}

TEST_F(KeyboardE2E, TheDefaultBorderFollowsTheFocusAndComesBackToStart) {
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  HWND start = child(settings, "Button", "Start");
  HWND about = child(settings, "Button", "About");
  HWND exit = child(settings, "Button", "Exit");
  ASSERT_TRUE(focusBecomes(settings, start));
  EXPECT_EQ(SendMessageA(settings, DM_GETDEFID, 0, 0),
            MAKELRESULT(GetDlgCtrlID(start), DC_HASDEFID));
  struct Step {
    HWND focus;
    HWND border;
  };
  HWND autoDetect = child(settings, "Button", "Auto");
  const Step steps[] = {{about, about},
                        {exit, exit},
                        {autoDetect, autoDetect},
                        {nthChild(settings, "ComboBox", 0), start}};
  for (const Step& step : steps) {
    pressKey(focusOf(settings), VK_TAB);
    ASSERT_TRUE(focusBecomes(settings, step.focus));
    settle(milliseconds(100));
    for (HWND button : {start, about, exit, autoDetect}) {
      EXPECT_EQ(showsDefaultBorder(button), button == step.border) << windowText(button);
    }
  }
  // Told of another default button, the window answers with it, and Enter
  // away from the push buttons presses it.
  SendMessageA(settings, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(about)), 0);
  EXPECT_EQ(SendMessageA(settings, DM_GETDEFID, 0, 0),
            MAKELRESULT(GetDlgCtrlID(about), DC_HASDEFID));
  EXPECT_TRUE(showsDefaultBorder(about));
  EXPECT_FALSE(showsDefaultBorder(start));
  pressKey(focusOf(settings), VK_RETURN);
  HWND aboutWindow = waitForWindow(tk::kFormClass, "About Project Quellmark");
  ASSERT_NE(aboutWindow, nullptr);
  pressKey(aboutWindow, VK_ESCAPE);
}

TEST_F(KeyboardE2E, AControlOutOfSightHasNoTabStopAndNoAccessKey) {
  HWND error = openErrorWindow(true);  // an idle server: the countdown runs
  ASSERT_NE(error, nullptr);
  HWND countdown = child(error, "Button", "Stop Restart Countdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_TRUE(isTabStop(countdown));
  EXPECT_EQ(rawWindowText(countdown), "Stop Restart &Countdown");
  click(countdown);  // the window shrinks, and the button is out of sight
  EXPECT_TRUE(waitUntil([&] { return !isTabStop(countdown); }));
  EXPECT_EQ(rawWindowText(countdown), "Stop Restart Countdown");
  EXPECT_TRUE(isTabStop(child(error, "Button", "Restart")));
  // The guard window's "Stop" lies below it; "MENU" takes the focus.
  HWND guard = FindWindowA(tk::kFormClass, "Quellmark server");
  HWND stop = child(guard, "Button", "Stop");
  ASSERT_NE(stop, nullptr);
  EXPECT_FALSE(isTabStop(stop));
  EXPECT_EQ(accessKeyOf(rawWindowText(stop)), 0);
  EXPECT_TRUE(isTabStop(child(guard, "Button", "MENU")));
}

TEST_F(KeyboardE2E, TheArrowsSelectAPageWithinTheSelectorsAndGoNowhereFromACheckBox) {
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  HWND server = child(settings, "Button", "Server");
  HWND idle = child(settings, "Button", "Idle server");
  HWND safeMode = checkBox(settings, "Safe Mode");
  EXPECT_EQ(styleOf(server) & BS_TYPEMASK, BS_AUTORADIOBUTTON);
  EXPECT_NE(styleOf(server) & WS_GROUP, 0);
  EXPECT_EQ(styleOf(idle) & WS_GROUP, 0);
  EXPECT_NE(styleOf(child(settings, "Button", "Start")) & WS_GROUP, 0);
  // Only the selected member of a group is a tab stop.
  EXPECT_TRUE(isTabStop(server));
  EXPECT_FALSE(isTabStop(idle));
  focus(settings, server);
  ASSERT_TRUE(focusBecomes(settings, server));
  pressKey(server, VK_DOWN);
  EXPECT_TRUE(focusBecomes(settings, idle));
  EXPECT_TRUE(
      waitUntil([&] { return visiblePages(settings) == std::vector<std::string>{"Idle server"}; }));
  EXPECT_TRUE(isTabStop(idle));
  EXPECT_FALSE(isTabStop(server));
  pressKey(idle, VK_UP);
  EXPECT_TRUE(focusBecomes(settings, server));
  EXPECT_TRUE(
      waitUntil([&] { return visiblePages(settings) == std::vector<std::string>{"Server"}; }));
  focus(settings, safeMode);
  ASSERT_TRUE(focusBecomes(settings, safeMode));
  pressKey(safeMode, VK_DOWN);
  settle(milliseconds(300));
  EXPECT_EQ(focusOf(settings), safeMode);
  EXPECT_EQ(visiblePages(settings), std::vector<std::string>{"Server"});
}

// Every window's access keys as its windows carry them.
TEST_F(KeyboardE2E, EveryWindowsAccessKeysAreUniqueAndEveryButtonInSightHasOne) {
  startGame("--version 1.23 --player 1 Host");
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  for (const char* page : kPages) {
    click(child(settings, "Button", page));
    settle(milliseconds(150));
    checkAccessKeys(settings, std::string("settings, ") + page);
  }
  click(child(settings, "Button", "Server"));
  // Alt and a key: a button's presses it, a label's focuses its list.
  systemCharacter(settings, 'v');
  EXPECT_TRUE(focusBecomes(settings, nthChild(settings, "ComboBox", 0)));
  systemCharacter(settings, 'a');
  HWND about = waitForWindow(tk::kFormClass, "About Project Quellmark");
  ASSERT_NE(about, nullptr);
  checkAccessKeys(about, "about");
  systemCharacter(about, 'o');
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(about); }));
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  checkAccessKeys(guard, "guard");
  PostMessageA(guard, WM_COMMAND, quellmark::kCheaterListCommand, 0);
  HWND list = waitForWindow(tk::kFormClass, "Cheater list");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(waitUntil([&] { return isVisible(list); }));
  checkAccessKeys(list, "cheater list");
  pressKey(guard, VK_ESCAPE);
}

// The error window shows its countdown's button only while one runs: its keys
// are unique with it and without it, and Alt and the key press it; Esc still
// ends the program.
TEST_F(KeyboardE2E, TheErrorWindowsAccessKeysAreUniqueWithItsCountdownAndWithout) {
  HWND error = openErrorWindow(true);
  ASSERT_NE(error, nullptr);
  HWND countdown = child(error, "Button", "Stop Restart Countdown");
  ASSERT_NE(countdown, nullptr);
  ASSERT_TRUE(isTabStop(countdown));
  checkAccessKeys(error, "error, counting down");
  systemCharacter(error, 'c');
  EXPECT_TRUE(waitUntil([&] { return !isTabStop(countdown); }));
  checkAccessKeys(error, "error, the countdown stopped");
  // Esc ends the program from the report too, which a multi-line edit would
  // keep for itself.
  HWND report = nthChild(error, "Edit", 0);
  focus(error, report);
  ASSERT_TRUE(focusBecomes(error, report));
  pressKey(report, VK_ESCAPE);
  EXPECT_TRUE(waitUntil([&] { return !tool.running(); }));
}

TEST_F(KeyboardE2E, SpaceOrTheContextMenuKeyOnACheaterShowsItsDetails) {
  startGame("--version 1.23 --player 1 Host --player 7 Lori --set 7 hearts 9");
  HWND settings = startTool();
  chooseFastestScan(settings);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND list = child(settings, "ListBox", "List of cheaters");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(waitUntil([&] { return listItems(list).size() == 1; }));
  pressKey(guard, VK_ESCAPE);
  ASSERT_TRUE(waitUntil([&] { return isVisible(settings); }));
  click(child(settings, "Button", "Cheater list"));
  settle(milliseconds(200));
  systemCharacter(settings, 'l');  // "&List of cheaters:"
  ASSERT_TRUE(focusBecomes(settings, list));
  SendMessageA(list, LB_SETCURSEL, 0, 0);
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "Space" : "the context-menu key");
    if (way == 0) {
      pressKey(list, VK_SPACE);
    } else {
      PostMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), -1);
    }
    OpenBox box = waitForMessageBox(tool.id());
    EXPECT_EQ(box.title, "Details");
    EXPECT_EQ(box.text, "This player had more than 5 hearts.");
    answer(box);
    EXPECT_TRUE(waitUntil([&] { return !messageBoxOpen(tool.id()); }));
  }
}

TEST_F(KeyboardE2E, AnEntryChosenWithTheKeyboardInTheCheaterListShowsItsReasonBesideIt) {
  startGame(
      "--version 1.23 --player 1 Host --player 7 Lori --set 7 hearts 9"
      " --player 12 Jazz --set 12 shield 5");
  HWND settings = startTool();
  chooseFastestScan(settings);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND list = cheaterListWithEntries(guard, 2);
  ASSERT_NE(list, nullptr);
  HWND window = GetParent(list);
  ASSERT_TRUE(bringToFront(window));
  focus(window, list);
  ASSERT_TRUE(focusBecomes(window, list));
  parkMouse();  // no tooltip of the pointer's
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()).empty(); }));
  struct Step {
    WPARAM key;
    const char* tip;
  };
  const Step steps[] = {{VK_HOME, "Unknown shield detected!"},
                        {VK_DOWN, "This player had more than 5 hearts."}};
  for (const Step& step : steps) {
    pressKey(list, step.key);
    EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()) == step.tip; }))
        << step.tip << ", shown: " << shownTip(tool.id());
  }
  screenshot("cheater_list_keyboard_tip");
  // Chosen with the mouse, the entry's tip waits for the pointer to rest.
  RECT first{};
  SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 2, first.top + 2));
  PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(first.left + 2, first.top + 2));
  EXPECT_TRUE(waitUntil([&] { return shownTip(tool.id()).empty(); }));
  pressKey(guard, VK_ESCAPE);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

class TrayKeyboardE2E : public KeyboardE2E {
 protected:
  static HWND openMenu(DWORD process) {
    HWND menu = nullptr;
    waitUntil([&] {
      menu = windowOfProcess(process, "#32768");
      return menu != nullptr && isVisible(menu);
    });
    return menu != nullptr && isVisible(menu) ? menu : nullptr;
  }
  static RECT rectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }
};

TEST_F(TrayKeyboardE2E, FromTheKeyboardTheMenuButtonsMenuOpensUnderIt) {
  startGame("--version 1.23");
  HWND settings = startTool();
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND menuButton = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (menuButton = child(guard, "Button", "MENU")) != nullptr; }));
  ASSERT_TRUE(bringToFront(guard));
  ASSERT_TRUE(focusBecomes(guard, menuButton))
      << "focus " << className(focusOf(guard)) << " '" << windowText(focusOf(guard)) << "' style "
      << std::hex << styleOf(menuButton) << " fg " << (GetForegroundWindow() == guard);
  SetCursorPos(5, 5);  // far from the button
  // Space as a keyboard types it, into the window in front.
  keybd_event(VK_SPACE, 0x39, 0, 0);
  keybd_event(VK_SPACE, 0x39, KEYEVENTF_KEYUP, 0);
  HWND menu = openMenu(tool.id());
  ASSERT_NE(menu, nullptr);
  const RECT button = rectOf(menuButton);
  const RECT opened = rectOf(menu);
  EXPECT_NEAR(opened.left, button.left, 2);
  EXPECT_NEAR(opened.top, button.bottom, 2);
  PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(waitUntil([&] {
    return windowOfProcess(tool.id(), "#32768") == nullptr ||
           !isVisible(windowOfProcess(tool.id(), "#32768"));
  }));
  pressKey(guard, VK_ESCAPE);
}

// The shell's events of NOTIFYICON_VERSION_4, as its callback brings them:
// the event in the low word of lParam, the icon's id in the high word, the
// icon's place in wParam.
TEST_F(TrayKeyboardE2E, TheContextMenuKeyOpensTheMenuAtTheIconAndKeySelectBringsTheWindowBack) {
  startGame("--version 1.23");
  HWND settings = startTool();
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  PostMessageA(guard, WM_COMMAND, quellmark::kMinimizeCommand, 0);
  ASSERT_TRUE(waitUntil([&] { return !isVisible(guard); }));
  PostMessageA(guard, quellmark::kTrayCallbackMessage, MAKEWPARAM(300, 200),
               MAKELPARAM(WM_CONTEXTMENU, 1));
  HWND menu = openMenu(tool.id());
  ASSERT_NE(menu, nullptr);
  EXPECT_NEAR(rectOf(menu).left, 300, 2);
  EXPECT_NEAR(rectOf(menu).top, 200, 2);
  PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(waitUntil([&] {
    HWND still = windowOfProcess(tool.id(), "#32768");
    return still == nullptr || !isVisible(still);
  }));
  EXPECT_FALSE(isVisible(guard));
  PostMessageA(guard, quellmark::kTrayCallbackMessage, MAKEWPARAM(300, 200),
               MAKELPARAM(NIN_KEYSELECT, 1));
  EXPECT_TRUE(waitUntil([&] { return isVisible(guard) && !IsIconic(guard); }));
  pressKey(guard, VK_ESCAPE);
}

}  // namespace
}  // namespace e2e
