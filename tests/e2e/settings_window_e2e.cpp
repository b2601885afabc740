// The settings window of the real program, beside the stand-in game.

#include <gtest/gtest.h>

#include "tests/e2e/quellmark_session.h"
#include "toolkit/window_names.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

class SettingsWindowE2E : public QuellmarkSession {};

const char* const kPages[] = {"Server", "Idle server", "Shields", "Weapons", "Misc", "Cheater list"};

std::vector<std::string> visiblePages(HWND settings) {
  std::vector<std::string> shown;
  for (const char* page : kPages) {
    HWND frame = groupBox(settings, page);
    if (frame != nullptr && isVisible(frame)) shown.push_back(page);
  }
  return shown;
}

TEST_F(SettingsWindowE2E, OpensWithItsDefaultsAndSwitchesPages) {
  startGame("--version 1.23");
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  // The class other programs know its windows by, written out: the toolkit's
  // constant must not drift from it.
  EXPECT_EQ(className(settings), "ThunderRT5Form");
  EXPECT_EQ(comboSelection(nthChild(settings, "ComboBox", 0)), 0);
  EXPECT_EQ(comboSelection(nthChild(settings, "ComboBox", 1)), 2);
  EXPECT_EQ(comboSelection(nthChild(settings, "ComboBox", 2)), 0);
  EXPECT_EQ(visiblePages(settings), (std::vector<std::string>{"Server"}));
  screenshot("settings_window");

  // Each page selector shows its page alone; the selectors are the radio
  // buttons of the left column, created before the pages.
  for (const char* page : kPages) {
    click(child(settings, "Button", page));
    EXPECT_TRUE(waitUntil([&] { return visiblePages(settings) == std::vector<std::string>{page}; }))
        << page;
  }
  click(child(settings, "Button", "Misc"));
  HWND flyCarrots = checkBox(settings, "No Fly Carrots");
  ASSERT_TRUE(waitUntil([&] { return isVisible(flyCarrots); }));
  EXPECT_FALSE(isEnabled(flyCarrots));
  click(checkBox(settings, "No Bird Morphs"));
  EXPECT_TRUE(waitUntil([&] { return isEnabled(flyCarrots); }));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
}

struct StartupCase {
  const char* gameArguments;  // null: no game
  int version;
};

TEST_F(SettingsWindowE2E, DetectsTheVersionAtStartUpWithoutAWord) {
  const StartupCase cases[] = {
      {"--version 1.23", 0}, {"--version 1.24", 1}, {"--version 1.24 --signature 0x42", 0},
      {nullptr, 0}};
  for (const StartupCase& c : cases) {
    SCOPED_TRACE(c.gameArguments ? c.gameArguments : "no game");
    if (c.gameArguments != nullptr) startGame(c.gameArguments);
    HWND settings = startTool();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(comboSelection(nthChild(settings, "ComboBox", 0)), c.version);
    settle(milliseconds(300));
    EXPECT_FALSE(messageBoxOpen(tool.id()));
    tool.kill();
    game.kill();
  }
}

struct AutoCase {
  const char* gameArguments;  // null: no game
  int versionBefore;
  int versionAfter;
  const char* message;  // null: none
};

TEST_F(SettingsWindowE2E, AutoDetectsOrSaysWhy) {
  const AutoCase cases[] = {
      {nullptr, 1, 1, "Game not present in memory."},
      {"--version 1.23", 1, 0, nullptr},
      {"--version 1.24", 0, 1, nullptr},
      {"--version 1.23 --signature 7", 1, 1, "Unknown version."},
  };
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  HWND versions = nthChild(settings, "ComboBox", 0);
  for (const AutoCase& c : cases) {
    SCOPED_TRACE(c.gameArguments ? c.gameArguments : "no game");
    if (c.gameArguments != nullptr) startGame(c.gameArguments);
    selectCombo(versions, c.versionBefore);
    ASSERT_TRUE(waitUntil([&] { return comboSelection(versions) == c.versionBefore; }));
    settle(milliseconds(200));
    click(child(settings, "Button", "Auto"));
    if (c.message != nullptr) {
      OpenBox box = waitForMessageBox(tool.id());
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.title, "Error");
      answer(box);
      EXPECT_TRUE(waitUntil([&] { return !messageBoxOpen(tool.id()); }));
    } else {
      EXPECT_TRUE(waitUntil([&] { return comboSelection(versions) == c.versionAfter; },
                            milliseconds(5000)));
      settle(milliseconds(300));
      EXPECT_FALSE(messageBoxOpen(tool.id()));
    }
    EXPECT_EQ(comboSelection(versions), c.versionAfter);
    game.kill();
  }
}

TEST_F(SettingsWindowE2E, ASecondCopyIsRefusedAlsoWhileTheFirstIsHidden) {
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "first copy hidden" : "first copy shown");
    if (hidden) ShowWindow(settings, SW_HIDE);
    second = Process(quellmarkExe(), "");
    OpenBox box = waitForMessageBox(second.id());
    EXPECT_EQ(box.text, "Only one window can be running at the same time.");
    EXPECT_EQ(box.title, "Error!");
    // No window of the second copy exists beside its message box.
    EXPECT_EQ(windowOfProcess(second.id(), tk::kFormClass), nullptr);
    answer(box);
    EXPECT_TRUE(second.waitForExit(milliseconds(10000)));
  }
  EXPECT_TRUE(tool.running());
}

TEST_F(SettingsWindowE2E, AboutOpensModallyAndTicksItsCredits) {
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  click(child(settings, "Button", "About"));
  HWND about = waitForWindow(tk::kFormClass, "About Project Quellmark");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(waitUntil([&] { return isVisible(about); }));
  EXPECT_FALSE(isEnabled(settings));
  settle(milliseconds(300));
  screenshot("about_window");
  // Three seconds after opening the ticker starts typing its first line.
  EXPECT_TRUE(waitUntil([&] { return windowText(about).rfind("Hello", 0) == 0; },
                        milliseconds(6000)));
  click(child(about, "Button", "==============> OK <=============="));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(about); }));
  // The settings window takes input and the activation back at once.
  EXPECT_TRUE(waitUntil([&] { return isEnabled(settings) && GetForegroundWindow() == settings; },
                        milliseconds(300)));

  // Opened again, it starts afresh; its close box closes it as OK does.
  click(child(settings, "Button", "About"));
  about = waitForWindow(tk::kFormClass, "About Project Quellmark");
  ASSERT_NE(about, nullptr);
  PostMessageA(about, WM_CLOSE, 0, 0);
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(about); }));
  EXPECT_TRUE(waitUntil([&] { return isEnabled(settings) && GetForegroundWindow() == settings; },
                        milliseconds(300)));
}

TEST_F(SettingsWindowE2E, EnterPressesThePushButtonThatHasTheFocus) {
  HWND settings = startTool();  // no game: "Start" would say so
  ASSERT_NE(settings, nullptr);
  click(child(settings, "Button", "Cheater list"));
  settle(milliseconds(200));
  click(child(settings, "Button", "Clear"));  // a clicked push button takes the focus
  settle(milliseconds(200));
  pressKey(settings, VK_RETURN);
  settle(milliseconds(500));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
  // With a page selector focused, Enter is "Start" again.
  click(child(settings, "Button", "Server"));
  settle(milliseconds(200));
  pressKey(settings, VK_RETURN);
  OpenBox box = waitForMessageBox(tool.id());
  EXPECT_EQ(box.text, "Please run Jazz Jackrabbit 2 first.");
  answer(box);
}

TEST_F(SettingsWindowE2E, TheCheaterListPageShowsItsListAndClearDoesNoHarm) {
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  HWND label = child(settings, "Static", "List of cheaters:");
  HWND list = child(settings, "ListBox", "List of cheaters");
  HWND codes = child(settings, "ListBox", "Reason codes");
  HWND clear = child(settings, "Button", "Clear");
  ASSERT_NE(list, nullptr);
  ASSERT_NE(clear, nullptr);
  EXPECT_FALSE(isVisible(list));
  click(child(settings, "Button", "Cheater list"));
  // The page's controls come into sight one after the other.
  EXPECT_TRUE(waitUntil([&] { return isVisible(label) && isVisible(list) && isVisible(clear); }));
  EXPECT_TRUE(isVisible(list));
  EXPECT_TRUE(isVisible(clear));
  EXPECT_FALSE(isVisible(codes));  // the codes list stays hidden
  EXPECT_TRUE(listItems(list).empty());
  click(clear);
  // A double click on the empty list has nothing to tell either.
  PostMessageA(settings, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list));
  settle(milliseconds(500));
  EXPECT_FALSE(messageBoxOpen(tool.id()));
  EXPECT_TRUE(tool.running());
  EXPECT_TRUE(listItems(list).empty());
}

// Esc and Enter in an open drop-down list close the list (Enter choosing the
// entry); only once it is closed is Esc the window's again.
TEST_F(SettingsWindowE2E, AnOpenDropDownListTakesItsOwnEscAndEnter) {
  HWND settings = startTool();  // no game: "Start" would say so
  ASSERT_NE(settings, nullptr);
  HWND refresh = nthChild(settings, "ComboBox", 1);  // "Refresh time"
  ASSERT_NE(refresh, nullptr);
  const auto dropped = [&] { return SendMessageA(refresh, CB_GETDROPPEDSTATE, 0, 0) != 0; };
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key == VK_ESCAPE ? "Esc" : "Enter");
    pressKey(refresh, VK_F4);
    ASSERT_TRUE(waitUntil(dropped, milliseconds(3000)));
    pressKey(refresh, key);
    EXPECT_TRUE(waitUntil([&] { return !dropped(); }, milliseconds(3000)));
    EXPECT_TRUE(IsWindow(settings) && isVisible(settings));
    EXPECT_FALSE(messageBoxOpen(tool.id()));
  }
  pressKey(refresh, VK_ESCAPE);
  EXPECT_TRUE(tool.waitForExit(milliseconds(5000)));
}

TEST_F(SettingsWindowE2E, EscapeAndTheCloseBoxEndTheProgram) {
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  pressKey(settings, VK_ESCAPE);
  EXPECT_TRUE(tool.waitForExit(milliseconds(5000)));

  settings = startTool();
  ASSERT_NE(settings, nullptr);
  PostMessageA(settings, WM_CLOSE, 0, 0);
  EXPECT_TRUE(tool.waitForExit(milliseconds(5000)));
}

}  // namespace
}  // namespace e2e
