// The real program in high contrast: the setting and its colours as Windows
// keeps them in the registry, read by the program at start and again when
// the system says they changed. A screenshot of each window is saved.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/caption_colours.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"
#include "toolkit/window_names.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

constexpr const char* kHighContrastKey = "Control Panel\\Accessibility\\HighContrast";
constexpr const char* kColoursKey = "Control Panel\\Colors";
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// "High Contrast Black": light text on black grounds.
const std::map<std::string, std::string> kHighContrastColours = {
    {"Window", "0 0 0"},       {"WindowText", "255 255 255"},
    {"ButtonFace", "0 0 0"},   {"ButtonText", "255 255 255"},
    {"Menu", "0 0 0"},         {"MenuText", "255 255 255"},
    {"Hilight", "26 235 255"}, {"HilightText", "0 0 0"},
    {"InfoWindow", "0 0 0"},   {"InfoText", "255 255 255"},
};

// A colour of the scheme as the registry keeps it ("R G B"). The test's own
// GetSysColor may still answer with the colours its process started with.
COLORREF systemColour(const std::string& name) {
  int red = 0;
  int green = 0;
  int blue = 0;
  std::sscanf(kHighContrastColours.at(name).c_str(), "%d %d %d", &red, &green, &blue);
  return RGB(red, green, blue);
}

std::string readValue(const char* key, const std::string& name) {
  char value[128] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(HKEY_CURRENT_USER, key, name.c_str(), RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return "";
  }
  return value;
}

void writeValue(const char* key, const std::string& name, const std::string& value) {
  HKEY opened = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  if (value.empty()) {
    RegDeleteValueA(opened, name.c_str());
  } else {
    RegSetValueExA(opened, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  }
  RegCloseKey(opened);
}

// The colour on screen at a point of the window's client area.
COLORREF pixelAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

// The about window's two red lines on navy keep the colour its design gives
// them (about 4:1).
const char* const kFixedColourCaptions[] = {"Static \"Please report bugs and errors if any.\"",
                                            "Static \"E-mail: quellmark@example.org\""};

bool fixedColour(const std::string& control) {
  for (const char* fixed : kFixedColourCaptions) {
    if (control == fixed) return true;
  }
  return false;
}

// Push buttons are the system's own, face and text: Wine draws theirs in
// colours of its own in high contrast (black on white), which read.
// The captions of the window that do not read: in high contrast every one
// on the system's ground (button face) in the system's text colour, greyed
// if disabled; outside it every one at 4.5:1 at least against what lies
// behind it, but for a disabled one, greyed on purpose, and one whose colour
// is fixed by design.
std::vector<std::string> unreadableCaptions(HWND window, bool highContrast) {
  std::vector<std::string> faults;
  for (const CaptionColours& caption : captionColours(window)) {
    const bool inSystemColours = caption.ground == systemColour("ButtonFace") &&
                                 (!caption.enabled || caption.ink == systemColour("ButtonText"));
    const bool reads =
        highContrast ? inSystemColours || (caption.pushButton && caption.contrast >= 4.5)
                     : !caption.enabled || caption.contrast >= 4.5 || fixedColour(caption.control);
    if (reads) continue;
    char line[200];
    std::snprintf(line, sizeof line, "%s: ink %06lx on %06lx, %.1f:1", caption.control.c_str(),
                  static_cast<unsigned long>(caption.ink),
                  static_cast<unsigned long>(caption.ground), caption.contrast);
    faults.push_back(line);
  }
  return faults;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

// Waits, a second and a half at most, for every caption of the window to
// read; a failure names each that does not.
void expectReadableCaptions(HWND window, bool highContrast, const std::string& where) {
  SetForegroundWindow(window);
  std::vector<std::string> faults;
  waitUntil(
      [&] {
        faults = unreadableCaptions(window, highContrast);
        return faults.empty();
      },
      milliseconds(1500));
  EXPECT_TRUE(faults.empty()) << where << joined(faults);
}

const char* const kPages[] = {"Server",  "Idle server", "Shields",
                              "Weapons", "Misc",        "Cheater list"};

// Every page of the settings window, each shown alone in turn.
void expectReadableSettings(HWND settings, bool highContrast) {
  for (const char* page : kPages) {
    click(child(settings, "Button", page));
    HWND frame = groupBox(settings, page);
    waitUntil([&] { return frame != nullptr && isVisible(frame); }, milliseconds(1000));
    expectReadableCaptions(settings, highContrast, std::string("settings, ") + page);
  }
  click(child(settings, "Button", "Server"));
}

bool becomes(HWND window, int x, int y, COLORREF colour) {
  return waitUntil([&] { return pixelAt(window, x, y) == colour; });
}

// As the system tells every top-level window when the setting changes.
void broadcast(UINT message, WPARAM wParam) {
  SendMessageTimeoutA(HWND_BROADCAST, message, wParam, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
}

class HighContrastE2E : public QuellmarkSession {
 protected:
  void SetUp() override {
    savedFlags_ = readValue(kHighContrastKey, "Flags");
    for (const auto& [name, value] : kHighContrastColours)
      saved_[name] = readValue(kColoursKey, name);
    for (const auto& [name, value] : kHighContrastColours) writeValue(kColoursKey, name, value);
  }
  void TearDown() override {
    QuellmarkSession::TearDown();
    writeValue(kHighContrastKey, "Flags", savedFlags_);
    for (const auto& [name, value] : saved_) writeValue(kColoursKey, name, value);
  }
  static void highContrast(bool on) { writeValue(kHighContrastKey, "Flags", on ? "1" : "0"); }
  static HWND inFront(HWND window) {
    bringToFront(window);
    return window;
  }
  static void shoot(HWND window, const std::string& name) {
    RECT area{};
    GetWindowRect(window, &area);
    screenshot(name, area);
  }
  // Guards until the one cheater is in the cheater list and kicked: the kick
  // brings the game's window to the front, done once the scan after it says
  // "ON GUARD" again. Sets the guard window and the list's entries.
  void guardUntilKicked(HWND settings, HWND& guard, HWND& entries) {
    chooseFastestScan(settings);
    guard = startGuarding(settings);
    ASSERT_NE(guard, nullptr);
    entries = cheaterListWithEntries(guard, 1);
    ASSERT_NE(entries, nullptr);
    ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  }

 private:
  std::string savedFlags_;
  std::map<std::string, std::string> saved_;
};

TEST_F(HighContrastE2E, EveryWindowTakesTheSystemsColoursAndNoBackdrop) {
  highContrast(true);
  startGame("--version 1.23 --player 1 Host --player 7 Lori --set 7 hearts 9");
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  // The form's ground at its corner: button face, not the backdrop.
  EXPECT_TRUE(becomes(inFront(settings), 3, 3, kBlack));
  shoot(settings, "high_contrast_settings");
  expectReadableSettings(settings, true);

  click(child(settings, "Button", "About"));
  HWND about = waitForWindow(tk::kFormClass, "About Project Quellmark");
  ASSERT_NE(about, nullptr);
  settle(milliseconds(300));
  EXPECT_TRUE(becomes(about, 3, 3, kBlack));    // not the navy backdrop
  EXPECT_TRUE(becomes(about, 10, 10, kBlack));  // the navy picture box
  shoot(about, "high_contrast_about");
  expectReadableCaptions(about, true, "about");
  pressKey(about, VK_ESCAPE);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(about); }));

  HWND guard = nullptr;
  HWND entries = nullptr;
  ASSERT_NO_FATAL_FAILURE(guardUntilKicked(settings, guard, entries));
  HWND list = GetParent(entries);
  EXPECT_TRUE(becomes(inFront(guard), 3, 3, kBlack));
  shoot(guard, "high_contrast_guard");
  expectReadableCaptions(guard, true, "guard");
  inFront(list);
  RECT inside{};
  GetClientRect(entries, &inside);
  // Below the entries, the list's own ground: the window colour, not white.
  POINT below{inside.left + 4, inside.bottom - 4};
  MapWindowPoints(entries, list, &below, 1);
  EXPECT_TRUE(becomes(list, below.x, below.y, kBlack));
  shoot(list, "high_contrast_cheater_list");
  expectReadableCaptions(list, true, "cheater list");
  pressKey(guard, VK_ESCAPE);
}

TEST_F(HighContrastE2E, OutsideHighContrastEveryCaptionReadsOnWhatIsBehindIt) {
  highContrast(false);
  startGame("--version 1.23 --player 1 Host --player 7 Lori --set 7 hearts 9");
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  expectReadableSettings(settings, false);
  click(child(settings, "Button", "About"));
  HWND about = waitForWindow(tk::kFormClass, "About Project Quellmark", milliseconds(2000));
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(waitUntil([&] { return isVisible(about); }));
  expectReadableCaptions(about, false, "about");
  pressKey(about, VK_ESCAPE);
  ASSERT_TRUE(waitUntil([&] { return !IsWindow(about); }));
  HWND guard = nullptr;
  HWND entries = nullptr;
  ASSERT_NO_FATAL_FAILURE(guardUntilKicked(settings, guard, entries));
  expectReadableCaptions(guard, false, "guard");
  expectReadableCaptions(GetParent(entries), false, "cheater list");
  pressKey(guard, VK_ESCAPE);
}

TEST_F(HighContrastE2E, TheErrorWindowToo) {
  highContrast(true);
  startGame("--version 1.23 --player 1 Host --level 2147483647 64");
  HWND settings = startTool();
  chooseFastestScan(settings);
  tickBox(settings, "Misc", "Play Area Guard");
  ASSERT_NE(startGuarding(settings), nullptr);
  HWND error = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        error = FindWindowA(tk::kFormClass, "ERROR WARNING!");
        return error != nullptr && isVisible(error);
      },
      milliseconds(3000)));
  settle(milliseconds(300));
  EXPECT_TRUE(becomes(inFront(error), 3, 3, kBlack));
  shoot(error, "high_contrast_error");
  expectReadableCaptions(error, true, "error");
  // And once high contrast is off, on the window's own backdrop.
  highContrast(false);
  broadcast(WM_SYSCOLORCHANGE, 0);
  EXPECT_TRUE(waitUntil([&] { return pixelAt(error, 3, 3) != kBlack; }, milliseconds(1000)));
  expectReadableCaptions(error, false, "error, outside high contrast");
}

TEST_F(HighContrastE2E, TurnedOnOrOffWhileRunningEveryWindowRepaintsAtOnce) {
  highContrast(false);
  startGame("--version 1.23 --player 1 Host --player 7 Lori --set 7 hearts 9");
  HWND settings = startTool();
  ASSERT_NE(settings, nullptr);
  EXPECT_NE(pixelAt(inFront(settings), 3, 3), kBlack);  // the backdrop
  HWND guard = nullptr;
  HWND entries = nullptr;
  ASSERT_NO_FATAL_FAILURE(guardUntilKicked(settings, guard, entries));
  HWND list = GetParent(entries);
  inFront(list);
  // Outside high contrast the list keeps its white ground, and its text,
  // which has no colour of its own, takes one that reads on white: the
  // system's window text is white in these colours.
  RECT item{};
  SendMessageA(entries, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  MapWindowPoints(entries, list, reinterpret_cast<POINT*>(&item), 2);
  // Right of the text, clear of the focus frame.
  const int blankX = item.right - 4;
  const int blankY = (item.top + item.bottom) / 2;
  EXPECT_EQ(pixelAt(list, blankX, blankY), kWhite);
  int dark = 0;
  for (int x = item.left; x < item.right; ++x) {
    for (int y = item.top; y < item.bottom; ++y) dark += pixelAt(list, x, y) == kBlack ? 1 : 0;
  }
  EXPECT_GT(dark, 10);

  highContrast(true);
  broadcast(WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST);
  EXPECT_TRUE(becomes(list, blankX, blankY, kBlack));
  EXPECT_TRUE(becomes(inFront(guard), 3, 3, kBlack));
  highContrast(false);
  broadcast(WM_SYSCOLORCHANGE, 0);
  EXPECT_TRUE(waitUntil([&] { return pixelAt(guard, 3, 3) != kBlack; }));
  pressKey(guard, VK_ESCAPE);
}

}  // namespace
}  // namespace e2e
