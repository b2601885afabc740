#pragma once
// Where a note below a window goes on the screen: wholly within the work
// area of the window's monitor, below the window from the given left edge,
// or above the window where there is no room below, so that it never covers
// the window's own controls. Windows puts a tracking tip exactly where it is
// told, off the screen if so; Wine moves it onto the screen, over the window.

namespace tk {

// Screen coordinates in pixels; left of or above the primary monitor they are
// negative.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The top left corner of a note of that width and height.
ScreenPoint NotePlace(const ScreenRect& window, int left, int width, int height,
                      const ScreenRect& workArea);

}  // namespace tk
