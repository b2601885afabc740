#include "toolkit/note_place.h"

#include <algorithm>

namespace tk {

namespace {

// The start that keeps [start, start + size) within [low, high), or low where
// it is larger than the whole.
int within(int start, int size, int low, int high) {
  return std::max(low, std::min(start, high - size));
}

}  // namespace

ScreenPoint NotePlace(const ScreenRect& window, int left, int width, int height,
                      const ScreenRect& workArea) {
  const int x = within(left, width, workArea.left, workArea.right);
  const int roomBelow = workArea.bottom - window.bottom;
  const int roomAbove = window.top - workArea.top;
  if (height <= roomBelow) return {x, window.bottom};
  if (height <= roomAbove) return {x, window.top - height};
  // Taller than either side: where there is more room, on the screen all the same.
  const int y = roomBelow >= roomAbove ? window.bottom : window.top - height;
  return {x, within(y, height, workArea.top, workArea.bottom)};
}

}  // namespace tk
