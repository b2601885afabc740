// Where the note goes: within the work area of the window's monitor, below
// the window, or above it where there is no room below; never over the
// window. Monitors left of or above the primary one have negative
// coordinates, which must survive.

#include "toolkit/note_place.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(NotePlaceTest, WithinTheWorkAreaAndBesideTheWindow) {
  const ScreenRect work{0, 0, 1920, 1040};  // the taskbar below
  const ScreenRect left{-1280, -200, 0, 824};
  struct Case {
    const char* what;
    ScreenRect window;
    int left;
    ScreenRect workArea;
    ScreenPoint expected;
  };
  constexpr int kWidth = 320;
  constexpr int kHeight = 60;
  const Case cases[] = {
      {"below the window, from the control", {800, 400, 940, 480}, 808, work, {808, 480}},
      {"at the bottom edge: above", {800, 990, 940, 1040}, 808, work, {808, 990 - kHeight}},
      {"the window partly below the work area: above",
       {800, 1000, 940, 1080},
       808,
       work,
       {808, 1000 - kHeight}},
      {"at the right edge: moved left", {1800, 400, 1920, 480}, 1808, work, {1920 - kWidth, 480}},
      {"on a monitor left of and above the primary",
       {-900, -150, -760, -70},
       -892,
       left,
       {-892, -70}},
      {"there at its bottom edge", {-900, 744, -760, 824}, -892, left, {-892, 744 - kHeight}},
      {"there at its left edge", {-1290, 100, -1150, 180}, -1282, left, {-1280, 180}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NotePlace(c.window, c.left, kWidth, kHeight, c.workArea), c.expected) << c.what;
  }
}

// Taller than the room on either side: on the screen all the same, where
// there is more room.
TEST(NotePlaceTest, ANoteTallerThanEitherSideStaysOnTheScreen) {
  const ScreenRect work{0, 0, 1024, 768};
  const ScreenPoint at = NotePlace({400, 300, 540, 380}, 408, 320, 500, work);
  EXPECT_GE(at.y, work.top);
  EXPECT_LE(at.y + 500, work.bottom);
}

}  // namespace
}  // namespace tk
