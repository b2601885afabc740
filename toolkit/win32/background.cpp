#include "toolkit/win32/background.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tk::win32 {

namespace {

// Each backdrop is a soft vertical gradient crossed by faint diagonal lines,
// lit a little from the upper left; text on it is light.
struct Theme {
  Backdrop backdrop;
  Color top;
  Color bottom;
  Color ink;
};

constexpr Theme kThemes[] = {
    {Backdrop::Settings, {30, 98, 102}, {8, 46, 52}, {236, 248, 246}},
    {Backdrop::Guard, {32, 46, 124}, {8, 12, 60}, {240, 244, 255}},
    {Backdrop::About, {26, 38, 134}, {4, 8, 72}, {240, 244, 255}},
    {Backdrop::CheaterList, {100, 116, 146}, {50, 62, 88}, {244, 246, 252}},
    {Backdrop::Error, {132, 30, 32}, {62, 8, 10}, {255, 242, 236}},
};

constexpr int kLineSpacing = 12;     // pixels between the diagonal lines
constexpr double kLineLight = 0.07;  // how much lighter a line is than the ground
constexpr double kGlow = 0.12;       // the light in the upper left corner

const Theme* themeOf(Backdrop backdrop) {
  for (const Theme& theme : kThemes) {
    if (theme.backdrop == backdrop) return &theme;
  }
  return nullptr;
}

struct Shade {
  double red, green, blue;
};

Shade shadeOf(const Color& color) { return {double(color.red), double(color.green), double(color.blue)}; }

Shade mix(const Shade& from, const Shade& to, double amount) {
  return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
          from.blue + (to.blue - from.blue) * amount};
}

std::uint32_t pixelOf(const Shade& shade) {
  auto channel = [](double value) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L));
  };
  return (channel(shade.red) << 16) | (channel(shade.green) << 8) | channel(shade.blue);
}

std::uint32_t backdropPixel(const Theme& theme, int x, int y, SIZE size) {
  const Shade white{255, 255, 255};
  const double down = size.cy > 1 ? double(y) / (size.cy - 1) : 0.0;
  Shade shade = mix(shadeOf(theme.top), shadeOf(theme.bottom), down);
  const double fromCorner = std::hypot(double(x) / size.cx, double(y) / size.cy) / 1.3;
  const double glow = std::max(0.0, 1.0 - fromCorner);
  shade = mix(shade, white, kGlow * glow * glow);
  if ((x + y) % kLineSpacing == 0) shade = mix(shade, white, kLineLight);
  return pixelOf(shade);
}

}  // namespace

COLORREF colorRef(const Color& color) { return RGB(color.red, color.green, color.blue); }

COLORREF inkOn(COLORREF background) {
  const int luma = (GetRValue(background) * 299 + GetGValue(background) * 587 +
                    GetBValue(background) * 114) / 1000;
  return luma < 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void Background::release() {
  if (held_ != nullptr) {
    if (ownsBrush_) deleteCounted(brush_, held_->brushes);
    deleteCounted(bitmap_, held_->bitmaps);
  }
  brush_ = nullptr;
  bitmap_ = nullptr;
  ownsBrush_ = false;
}

void Background::make(HeldObjects& held, SIZE size, Backdrop backdrop,
                      const std::optional<Color>& backColor) {
  release();
  held_ = &held;
  size_ = size;
  if (themeOf(backdrop) != nullptr && size.cx > 0 && size.cy > 0) {
    makeDrawn(size, backdrop);
  } else if (backColor) {
    makePlain(colorRef(*backColor), false);
  } else {
    makePlain(GetSysColor(COLOR_BTNFACE), true);
  }
}

void Background::makePlain(COLORREF color, bool system) {
  ownsBrush_ = !system;
  brush_ =
      system ? GetSysColorBrush(COLOR_BTNFACE) : counted(CreateSolidBrush(color), held_->brushes);
  ink_ = system ? GetSysColor(COLOR_BTNTEXT) : inkOn(color);
}

void Background::makeDrawn(SIZE size, Backdrop backdrop) {
  const Theme& theme = *themeOf(backdrop);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ =
      counted(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), held_->bitmaps);
  if (bitmap_ == nullptr || bits == nullptr) {
    release();
    makePlain(colorRef(theme.bottom), false);
    return;
  }
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) pixels[y * size.cx + x] = backdropPixel(theme, x, y, size);
  }
  GdiFlush();
  brush_ = counted(CreatePatternBrush(bitmap_), held_->brushes);
  ownsBrush_ = true;
  ink_ = colorRef(theme.ink);
}

}  // namespace tk::win32
