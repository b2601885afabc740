// The real program moved to a monitor of another resolution, as Windows
// tells a per-monitor aware window: WM_DPICHANGED with the new dpi and a
// suggested window rectangle (which lives in the program's own memory, so it
// is written there first).

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <vector>

#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"
#include "tests/e2e/shown_tip.h"
#include "toolkit/window_names.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

constexpr UINT kDpiChanged = 0x02E0;

RECT rectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// The control's place in its window's client area.
RECT placeIn(HWND parent, HWND control) {
  RECT rect = rectOf(control);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

struct TipSearch {
  HWND owner;
  std::vector<HWND> found;
};

BOOL CALLBACK findTooltips(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TipSearch*>(data);
  if (className(window) == TOOLTIPS_CLASSA && GetWindow(window, GW_OWNER) == search->owner) {
    search->found.push_back(window);
  }
  return TRUE;
}

// The window's tip windows: the hover tooltips, and the tracking tips of a
// list's selection and of a note once they have shown.
std::vector<HWND> tipWindowsOf(HWND owner) {
  TipSearch search{owner, {}};
  EnumWindows(findTooltips, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The width past which the tip window wraps its text.
int tipWidthOf(HWND tips) {
  return static_cast<int>(SendMessageA(tips, TTM_GETMAXTIPWIDTH, 0, 0));
}

// The width past which the window's tooltips wrap their text.
int hoverTipWidthOf(HWND owner) {
  const std::vector<HWND> tips = tipWindowsOf(owner);
  return tips.empty() ? 0 : tipWidthOf(tips.front());
}

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

class DpiE2E : public QuellmarkSession {
 protected:
  // Sends WM_DPICHANGED with the rectangle, which it puts into the tool's memory.
  bool moveToDpi(HWND window, int dpi, const RECT& suggested) {
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, tool.id());
    if (process == nullptr) return false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
    bool sent = remote != nullptr &&
                WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr) != FALSE;
    if (sent) {
      sent = SendMessageTimeoutA(window, kDpiChanged, MAKEWPARAM(dpi, dpi),
                                 reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000,
                                 nullptr) != 0;
    }
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return sent;
  }
  int dpiNow_ = screenDpi();
  static RECT scaled(const RECT& rect, int to, int from) {
    return {rect.left, rect.top, rect.left + MulDiv(rect.right - rect.left, to, from),
            rect.top + MulDiv(rect.bottom - rect.top, to, from)};
  }
};

TEST_F(DpiE2E, EveryControlIsPlacedFromItsTwipsWithItsFontAtTheNewDpiInTheSuggestedRectangle) {
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  const int from = screenDpi();
  HWND start = child(settings, "Button", "Start");
  HWND versions = nthChild(settings, "ComboBox", 0);
  ASSERT_NE(start, nullptr);
  const int comboHeightBefore = rectOf(versions).bottom - rectOf(versions).top;
  const int tipWidthBefore = hoverTipWidthOf(settings);
  ASSERT_GT(tipWidthBefore, 0);
  for (int to : {from * 3 / 2, from * 2, from}) {
    SCOPED_TRACE(to);
    const RECT suggested = scaled(rectOf(settings), to, dpiNow_);
    ASSERT_TRUE(moveToDpi(settings, to, suggested));
    const RECT now = rectOf(settings);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    EXPECT_EQ(now.right, suggested.right);
    EXPECT_EQ(now.bottom, suggested.bottom);
    // "Start" at (120, 1680) of its container at (120, 120), 1095 x 315 twips.
    const RECT place = placeIn(settings, start);
    EXPECT_EQ(place.left, MulDiv(240, to, 1440));
    EXPECT_EQ(place.top, MulDiv(1800, to, 1440));
    EXPECT_EQ(place.right - place.left, MulDiv(1095, to, 1440));
    EXPECT_EQ(place.bottom - place.top, MulDiv(315, to, 1440));
    // A drop-down list is as high as its font needs.
    const int comboHeight = rectOf(versions).bottom - rectOf(versions).top;
    EXPECT_NEAR(comboHeight, MulDiv(comboHeightBefore, to, from), comboHeightBefore / 4 + 2);
    // Long tips wrap at the same width in inches.
    EXPECT_NEAR(hoverTipWidthOf(settings), MulDiv(tipWidthBefore, to, from), 1);
    dpiNow_ = to;
  }
  settle(milliseconds(300));
  screenshot("dpi_settings_back_at_the_start");

  // A label sized to its text grows with its font.
  click(child(settings, "Button", "About"));
  HWND about = waitForWindow(tk::kFormClass, "About Project Quellmark");
  ASSERT_NE(about, nullptr);
  HWND title = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return (title = child(about, "Static", "Project Quellmark v1.1")) != nullptr; }));
  settle(milliseconds(200));
  const int widthBefore = rectOf(title).right - rectOf(title).left;
  ASSERT_TRUE(moveToDpi(about, from * 2, scaled(rectOf(about), 2, 1)));
  const int widthAfter = rectOf(title).right - rectOf(title).left;
  EXPECT_NEAR(widthAfter, 2 * widthBefore, widthBefore / 5);
  settle(milliseconds(300));
  screenshot("dpi_about_at_twice_the_dpi");
  pressKey(about, VK_ESCAPE);
}

// The cheater list's tip beside the chosen entry wraps at the same width in
// inches as the hover tooltips do, at every resolution.
TEST_F(DpiE2E, EveryTipWindowWrapsAtTheNewDpi) {
  startGame("--version 1.23 --player 1 Host --player 7 Lori --set 7 hearts 9");
  HWND settings = startTool();
  chooseFastestScan(settings);
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND list = cheaterListWithEntries(guard, 1);
  ASSERT_NE(list, nullptr);
  HWND window = GetParent(list);
  ASSERT_TRUE(bringToFront(window));
  PostMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
  pressKey(list, VK_HOME);
  ASSERT_TRUE(waitUntil([&] { return !shownTip(tool.id()).empty(); }));
  const int from = screenDpi();
  const std::vector<HWND> tips = tipWindowsOf(window);
  ASSERT_GE(tips.size(), 2u);  // the hover tooltips and the selection's tip
  std::vector<int> widthsBefore;
  for (HWND tip : tips) widthsBefore.push_back(tipWidthOf(tip));
  ASSERT_TRUE(moveToDpi(window, from * 2, scaled(rectOf(window), 2, 1)));
  for (std::size_t i = 0; i < tips.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(tipWidthOf(tips[i]), 2 * widthsBefore[i], 1);
  }
  pressKey(guard, VK_ESCAPE);
}

}  // namespace
}  // namespace e2e
