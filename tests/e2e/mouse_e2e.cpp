// Every window as a host works it with the mouse, in the real program under
// Wine: the pointer at the middle of each shown control finds that control
// (no frame lies above it), a click with the real mouse on every check box,
// option and button does what it says, and tooltips come up on hover.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "gamelink/address_set.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/mouse_driver.h"
#include "tests/e2e/quellmark_session.h"
#include "toolkit/window_names.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
namespace player = gamelink::player;

constexpr const char* kOverflowingLevel = "--version 1.23 --player 1 Host --level 2147483647 64";

struct Tip {
  const char* className;
  const char* text;  // the control's text as shown
  const char* tip;
};

bool isFrame(HWND window) {
  if (className(window) == "QuellmarkPanel") return true;
  return _stricmp(className(window).c_str(), "Button") == 0 &&
         (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

LONG buttonType(HWND window) {
  return GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
}

bool isCheckBox(HWND window) {
  const LONG type = buttonType(window);
  return _stricmp(className(window).c_str(), "Button") == 0 &&
         (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
}

bool isOption(HWND window) {
  const LONG type = buttonType(window);
  return _stricmp(className(window).c_str(), "Button") == 0 &&
         (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

bool checked(HWND box) {
  return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The shown controls of the window whose middle lies in its client area,
// frames left out: what a host can point at.
std::vector<HWND> pointable(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  std::vector<HWND> found;
  for (HWND control : children(window)) {
    if (GetParent(control) != window || !IsWindowVisible(control) || isFrame(control)) continue;
    if (PtInRect(&client, middleOf(control))) found.push_back(control);
  }
  return found;
}

class MouseE2E : public QuellmarkSession {
 protected:
  // The window in front, the pointer off it and no tooltip up.
  void inFrontWithNoTip(HWND window) {
    // A window behind shows no tooltips.
    EXPECT_TRUE(bringToFront(window)) << windowText(window);
    parkMouse();
    waitUntil([&] { return shownTooltip(tool.id()).empty(); });
  }

  // The system finds each control at its own middle: nothing that takes the
  // mouse lies above it. WindowFromPoint passes over a disabled window.
  void expectEveryControlUnderItsMiddle(HWND window, const std::string& where) {
    inFrontWithNoTip(window);
    const std::vector<HWND> controls = pointable(window);
    EXPECT_FALSE(controls.empty()) << where;
    for (HWND control : controls) {
      if (!isEnabled(control)) continue;
      HWND found = WindowFromPoint(middleOf(control));
      EXPECT_EQ(found, control) << where << ": \"" << windowText(control) << "\" is covered by a "
                                << className(found) << " \"" << windowText(found) << "\"";
    }
  }

  // Clicks with the mouse every shown, enabled check box twice (ticked, then
  // as it was) and every option once (selected).
  void clickEveryBoxAndOption(HWND window, const std::string& where) {
    inFrontWithNoTip(window);
    for (HWND control : pointable(window)) {
      if (!isEnabled(control) || !IsWindowVisible(control)) continue;
      const std::string name = where + ": \"" + windowText(control) + "\"";
      if (isCheckBox(control)) {
        const bool was = checked(control);
        clickMouse(control);
        EXPECT_TRUE(waitUntil([&] { return checked(control) != was; })) << name;
        clickMouse(control);
        EXPECT_TRUE(waitUntil([&] { return checked(control) == was; })) << name;
      } else if (isOption(control)) {
        clickMouse(control);
        EXPECT_TRUE(waitUntil([&] { return checked(control); })) << name;
      }
    }
  }

  void expectTips(HWND window, const std::vector<Tip>& tips, const std::string& where) {
    inFrontWithNoTip(window);
    for (const Tip& tip : tips) {
      HWND control = child(window, tip.className, tip.text);
      ASSERT_NE(control, nullptr) << where << ": " << tip.text;
      EXPECT_TRUE(hoverShowsTip(control, tool.id(), tip.tip))
          << where << ": \"" << tip.text << "\" shows \"" << shownTooltip(tool.id()) << "\"";
    }
    parkMouse();
  }

  bool menuOpen() {
    HWND menu = windowOfProcess(tool.id(), "#32768");
    return menu != nullptr && isVisible(menu);
  }
};

TEST_F(MouseE2E, EveryPageOfTheSettingsWindowAndTheAboutWindowByMouse) {
  startGame("--version 1.23 --player 1 Host");
  HWND settings = startTool();
  const char* pages[] = {"Server", "Idle server", "Shields", "Weapons", "Misc", "Cheater list"};
  for (const char* page : pages) {
    HWND selector = child(settings, "Button", page);
    ASSERT_NE(selector, nullptr) << page;
    inFrontWithNoTip(settings);
    clickMouse(selector);
    ASSERT_TRUE(waitUntil([&] { return checked(selector); })) << page;
    expectEveryControlUnderItsMiddle(settings, page);
    clickEveryBoxAndOption(settings, page);
  }
  expectTips(settings, {{"Button", "Start", "Run project Quellmark"}}, "settings");

  inFrontWithNoTip(settings);
  clickMouse(child(settings, "Button", "About"));
  HWND about = waitForWindow(tk::kFormClass, "About Project Quellmark");
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(waitUntil([&] { return isVisible(about); }));
  expectEveryControlUnderItsMiddle(about, "About");
  expectTips(about,
             {{"Static", "", "Project Quellmark Logo"},
              {"Static", "Project Quellmark v1.1", "The anti-cheating tool for jj2!"},
              {"Static", "by the Quellmark developers", "Yes, that is really us."},
              {"Static", "Please report bugs and errors if any.",
               "Report them to me as soon as possible."},
              {"Static", "Source code classified.",
               "And I mean it. Don't ask me to send you any piece of it."}},
             "About");
  inFrontWithNoTip(about);
  clickMouse(nthChild(about, "Button", 0));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(about) || !isVisible(about); }));

  inFrontWithNoTip(settings);
  clickMouse(child(settings, "Button", "Exit"));
  EXPECT_TRUE(tool.waitForExit(milliseconds(5000)));
}

TEST_F(MouseE2E, TheGuardWindowInBothModesAndTheCheaterListByMouse) {
  for (const bool safeMode : {false, true}) {
    SCOPED_TRACE(safeMode ? "Safe Mode" : "normal");
    startGame("--version 1.23 --player 1 Host --player 2 Spaz");
    HWND settings = startTool();
    chooseFastestScan(settings);
    if (safeMode) tickBox(settings, "Server", "Safe Mode");
    inFrontWithNoTip(settings);
    clickMouse(child(settings, "Button", "Start"));
    HWND guard = waitForWindow(tk::kFormClass, "Quellmark server");
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
    const char* button = safeMode ? "STOP" : "MENU";
    expectEveryControlUnderItsMiddle(guard, "guard window");
    expectTips(guard,
               {{"Static", "ON GUARD", "Project Quellmark's current status"},
                {"Button", button, safeMode ? "Stop Quellmark server" : "Open a mini-menu."}},
               "guard window");
    if (safeMode) {
      inFrontWithNoTip(guard);
      clickMouse(child(guard, "Button", button));
      EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
      EXPECT_TRUE(waitUntil([&] { return isEnabled(settings); }));
    } else {
      // A cheater for the list, kicked.
      GameMemory memory(game.id());
      ASSERT_TRUE(bringToFront(windowOfProcess(game.id(), "DDWndClass")));
      memory.write32(gamelink::slotAddress(gamelink::kVersion123, 2, player::hearts), 8);
      // Kicked before the list window comes forward, which would take the
      // front from the game while the kick waits for it.
      ASSERT_TRUE(waitUntil([&] {
        return memory.read32(gamelink::slotAddress(gamelink::kVersion123, 2, player::inUse)) == 0;
      }));
      HWND list = cheaterListWithEntries(guard, 1);
      ASSERT_NE(list, nullptr);
      HWND window = GetParent(list);
      expectEveryControlUnderItsMiddle(window, "cheater list");
      expectTips(window, {{"ListBox", "Cheaters", "Select a player to see the details."}},
                 "cheater list");
      inFrontWithNoTip(window);
      clickMouse(child(window, "Button", "Clear"));
      EXPECT_TRUE(waitUntil([&] { return listItems(list).empty(); }));

      inFrontWithNoTip(guard);
      clickMouse(child(guard, "Button", button));
      EXPECT_TRUE(waitUntil([&] { return menuOpen(); }));
      keybd_event(VK_ESCAPE, 0x01, 0, 0);
      keybd_event(VK_ESCAPE, 0x01, KEYEVENTF_KEYUP, 0);
      EXPECT_TRUE(waitUntil([&] { return !menuOpen(); }));
      pressKey(guard, VK_ESCAPE);
      EXPECT_TRUE(waitUntil([&] { return !IsWindow(guard); }));
    }
    tool.kill();
    game.kill();
  }
}

TEST_F(MouseE2E, TheErrorWindowWithAndWithoutItsCountdownByMouse) {
  for (const bool countdown : {false, true}) {
    SCOPED_TRACE(countdown ? "countdown" : "no countdown");
    startGame(kOverflowingLevel);
    HWND settings = startTool();
    chooseFastestScan(settings);
    if (countdown) tickBox(settings, "Idle server", "Idle server");
    tickBox(settings, "Misc", "Play Area Guard");
    HWND guard = startGuarding(settings);
    ASSERT_NE(guard, nullptr);
    HWND error = shownErrorWindow();
    ASSERT_NE(error, nullptr);
    expectEveryControlUnderItsMiddle(error, "error window");
    expectTips(error, {{"Button", "Stop", "Stop project Quellmark and return to the menu."}},
               "error window");
    if (countdown) {
      HWND stopCountdown = child(error, "Button", "Stop Restart Countdown");
      ASSERT_NE(stopCountdown, nullptr);
      inFrontWithNoTip(error);
      clickMouse(stopCountdown);
      EXPECT_TRUE(waitUntil([&] { return child(error, "Button", "Restart") != nullptr; }));
      inFrontWithNoTip(error);
      clickMouse(child(error, "Button", "Stop"));
      EXPECT_TRUE(waitUntil([&] { return !IsWindow(error) && !IsWindow(guard); }));
      EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
    } else {
      // Guarding starts again, and meets the same failure.
      inFrontWithNoTip(error);
      clickMouse(child(error, "Button", "Restart"));
      EXPECT_TRUE(waitUntil([&] { return !IsWindow(error); }));
      HWND again = shownErrorWindow();
      ASSERT_NE(again, nullptr);
      inFrontWithNoTip(again);
      clickMouse(child(again, "Button", "Exit "));
      EXPECT_TRUE(tool.waitForExit(milliseconds(5000)));
    }
    tool.kill();
    game.kill();
  }
}

}  // namespace
}  // namespace e2e
