#pragma once
// The background of a form's client area: a plain colour, or one of the
// backdrops drawn for the program's windows. Controls that let the form show
// through them paint with the same brush, shifted to where they sit, so text
// appears to lie directly on the backdrop.

#include <windows.h>

#include <optional>

#include "toolkit/form.h"
#include "toolkit/look.h"
#include "toolkit/win32/held_objects.h"

namespace tk::win32 {

COLORREF colorRef(const Color& color);
// Black or white, whichever reads better on that colour.
COLORREF inkOn(COLORREF background);

class Background {
 public:
  Background() = default;
  ~Background() { release(); }
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;

  // Makes the background for a client area of that size, in pixels; what it
  // makes and frees is counted in `held`.
  void make(HeldObjects& held, SIZE size, Backdrop backdrop, const std::optional<Color>& backColor);
  bool fits(SIZE size) const { return brush_ != nullptr && size.cx == size_.cx && size.cy == size_.cy; }
  HBRUSH brush() const { return brush_; }
  // The colour of text drawn straight onto this background.
  COLORREF ink() const { return ink_; }
  // Frees the bitmap and the brush; nothing can be painted with it after.
  void release();

 private:
  void makePlain(COLORREF color, bool system);
  void makeDrawn(SIZE size, Backdrop backdrop);

  HeldObjects* held_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HBRUSH brush_ = nullptr;
  bool ownsBrush_ = false;
  COLORREF ink_ = 0;
  SIZE size_{0, 0};
};

}  // namespace tk::win32
