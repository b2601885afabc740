#include "toolkit/win32/screen.h"

#include <cmath>
#include <cstring>

namespace tk::win32 {

namespace {

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

std::string fontKey(const Font& font) {
  return font.name + "|" + std::to_string(font.points) + "|" + (font.bold ? "b" : "n") + "|" +
         std::to_string(font.charset);
}

}  // namespace

Screen::Screen(HINSTANCE instance) : instance_(instance), dpi_(screenDpi()) {}

Screen::~Screen() {
  const HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
  for (auto& [key, font] : fonts_) {
    if (font != stock) deleteCounted(font, held.fonts);
  }
}

HFONT Screen::font(const std::optional<Font>& wanted) {
  const Font font = wanted.value_or(Font{});
  const std::string key = fontKey(font);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

  LOGFONTA description{};
  // Points are given to two decimals (8.25), so work in hundredths of a point.
  const int hundredths = static_cast<int>(std::lround(font.points * 100));
  description.lfHeight = -MulDiv(hundredths, dpi_, 72 * 100);
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  description.lfCharSet = static_cast<BYTE>(font.charset);
  description.lfOutPrecision = OUT_DEFAULT_PRECIS;
  description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  description.lfQuality = DEFAULT_QUALITY;
  description.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  std::strncpy(description.lfFaceName, font.name.c_str(), LF_FACESIZE - 1);

  HFONT made = counted(CreateFontIndirectA(&description), held.fonts);
  if (made == nullptr) made = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts_[key] = made;
  return made;
}

}  // namespace tk::win32
