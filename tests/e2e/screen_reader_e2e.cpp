// What a screen reader finds in the real program: names for the lists, a
// label before the cheater list window's list, and the guard status's
// changes announced as name changes of its label.

#include <gtest/gtest.h>

#include <vector>

#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

std::vector<HWND> renamed;

void CALLBACK noteNameChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                             DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) renamed.push_back(window);
}

class ScreenReaderE2E : public QuellmarkSession {};

TEST_F(ScreenReaderE2E, EachChangeOfTheGuardStatusIsAnnounced) {
  startGame("--version 1.23 --player 1 Host --player 7 Lori --set 7 hearts 9");
  HWND settings = startTool();
  chooseFastestScan(settings);
  renamed.clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                       noteNameChange, tool.id(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND status = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (status = nthChild(guard, "Static", 0)) != nullptr; }));
  // "INITIATING", then "SECURING" for the cheater and "ON GUARD" after.
  EXPECT_TRUE(waitPumping(
      [&] {
        int times = 0;
        for (HWND window : renamed) times += window == status ? 1 : 0;
        return times >= 2 && guardStatus(guard) == "ON GUARD";
      },
      milliseconds(3000)));
  UnhookWinEvent(hook);
  pressKey(guard, VK_ESCAPE);
}

TEST_F(ScreenReaderE2E, TheListsHaveNamesAndTheCheaterListWindowsListALabelBeforeIt) {
  startGame("--version 1.23");
  HWND settings = startTool();
  EXPECT_NE(child(settings, "ListBox", "List of cheaters"), nullptr);
  EXPECT_NE(child(settings, "ListBox", "Reason codes"), nullptr);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND list = cheaterListWithEntries(guard, 0);
  ASSERT_NE(list, nullptr);
  HWND before = GetWindow(list, GW_HWNDPREV);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(className(before), "Static");
  EXPECT_EQ(windowText(before), "Cheaters:");
  pressKey(guard, VK_ESCAPE);
}

}  // namespace
}  // namespace e2e
