// The cheater lists read every name in full, in the real program: a name
// wider than the list scrolls sideways, and the window keeps its size.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "gamelink/address_set.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
namespace player = gamelink::player;

RECT windowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool sameSize(const RECT& a, const RECT& b) {
  return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

// The entry's text as the list draws it, with the list's own font.
LONG textWidth(HWND list, const std::string& text) {
  HDC dc = GetDC(list);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(list, dc);
  return size.cx;
}

class CheaterListE2E : public QuellmarkSession {};

TEST_F(CheaterListE2E, ANameWiderThanTheListScrollsSidewaysInAWindowOfTheSameSize) {
  const std::string longName = "ABCDEFGHI@ABCDEFGHIJ";  // as long as a name can be
  startGame("--version 1.23 --player 1 Host --player 2 Ann --player 3 " + longName);
  HWND settings = startTool();
  chooseFastestScan(settings);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  ASSERT_TRUE(bringToFront(windowOfProcess(game.id(), "DDWndClass")));
  GameMemory memory(game.id());
  memory.write32(gamelink::slotAddress(gamelink::kVersion123, 2, player::hearts), 8);
  HWND list = cheaterListWithEntries(guard, 1);
  ASSERT_NE(list, nullptr);
  RECT client{};
  GetClientRect(list, &client);
  const RECT before = windowRectOf(GetParent(list));
  // A short name leaves nothing to scroll to.
  EXPECT_LE(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), client.right);

  memory.write32(gamelink::slotAddress(gamelink::kVersion123, 3, player::hearts), 8);
  ASSERT_TRUE(waitUntil([&] { return listItems(list).size() == 2; }));
  const std::string shown = listItems(list)[0];
  EXPECT_EQ(shown.substr(0, 9), longName.substr(0, 9));
  const LONG width = textWidth(list, shown);
  ASSERT_GT(width, client.right);  // the name does not fit the list
  EXPECT_GE(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), width);
  // The scroll bar shows. (Wine keeps a window's scroll position in its own
  // process: GetScrollInfo from another one reads nothing.)
  EXPECT_NE(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL, 0);
  // The window keeps its size. The list keeps to whole rows, as a list box
  // does: with the scroll bar in, it is a few pixels shorter.
  EXPECT_TRUE(sameSize(windowRectOf(GetParent(list)), before));
  pressKey(guard, VK_ESCAPE);
  // The settings window's "Cheater list" page reads it in full the same way.
  ASSERT_TRUE(waitUntil([&] { return isVisible(settings); }));
  HWND page = child(settings, "ListBox", "List of cheaters");
  ASSERT_NE(page, nullptr);
  EXPECT_GE(SendMessageA(page, LB_GETHORIZONTALEXTENT, 0, 0), textWidth(page, shown));
  EXPECT_NE(GetWindowLongA(page, GWL_STYLE) & WS_HSCROLL, 0);
}

}  // namespace
}  // namespace e2e
