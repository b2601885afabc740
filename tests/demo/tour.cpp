// A short tour through the program's windows for a screen nobody watches:
// starts the stand-in game and the tool, visits every page of the settings
// window and the about window, guards the server beside the game's window
// while a player starts to cheat and is kicked, hides the guard window in the
// tray, and ends with a failing routine's error window and its countdown. Each
// step saves a screenshot of the windows it shows, cut to their frames; the
// hosts' guide uses them. The stand-in game's window shows test read-outs
// the real game does not have, so no picture shows it, and a picture that
// would catch any window but its own is reported and the tour fails. Nor
// does any picture show Wine's own taskbar: Windows 10 and 11 lay out their
// notification area otherwise, so the tray's picture is cut to Quellmark's
// icon and the tip the pointer brings up on it.
// build/win32/screenshots/tour-sizes.txt lists each picture with its size,
// which the guide check holds the kept pictures to.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "gamelink/address_set.h"
#include "tests/e2e/desktop_driver.h"
#include "tests/e2e/mouse_driver.h"
#include "toolkit/window_names.h"
#include "ui/guard_messages.h"

namespace {

using std::chrono::milliseconds;

// The guard window's menu commands.
constexpr WPARAM kTrayStop = quellmark::kTrayStopCommand;
constexpr WPARAM kMinimize = quellmark::kMinimizeCommand;
constexpr WPARAM kCheaterList = quellmark::kCheaterListCommand;

// Room between the windows the tour sets side by side, in pixels: none, so
// that a picture of two shows no desktop between them.
constexpr int kGap = 0;

int step = 1;
bool otherWindowShown = false;
// A picture that could not show what the guide says it shows.
bool pictureMissing = false;

RECT screenArea() {
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The smallest area that shows all the windows, on the screen.
RECT areaOf(std::initializer_list<HWND> windows) {
  RECT area{};
  bool first = true;
  for (HWND window : windows) {
    RECT rect{};
    if (window == nullptr || !GetWindowRect(window, &rect)) continue;
    if (first) {
      area = rect;
      first = false;
    } else {
      UnionRect(&area, &area, &rect);
    }
  }
  if (first) return screenArea();
  const RECT screen = screenArea();
  return {std::max(area.left, screen.left), std::max(area.top, screen.top),
          std::min(area.right, screen.right), std::min(area.bottom, screen.bottom)};
}

// A visible window that a picture of the shown windows would catch: one in
// front of a shown window it overlaps, or one in the part of the area that
// no shown window covers.
struct IntruderSearch {
  std::vector<HWND> shown;
  std::vector<HWND> below;  // the shown windows not met yet in the Z order
  HRGN uncovered;
  HWND found = nullptr;
};

BOOL CALLBACK findIntruder(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<IntruderSearch*>(data);
  RECT rect{};
  if (std::find(search.shown.begin(), search.shown.end(), window) != search.shown.end()) {
    search.below.erase(std::remove(search.below.begin(), search.below.end(), window),
                       search.below.end());
    return TRUE;
  }
  if (!IsWindowVisible(window) || !GetWindowRect(window, &rect) || IsRectEmpty(&rect)) return TRUE;
  bool covers = RectInRegion(search.uncovered, &rect) != FALSE;
  for (HWND shown : search.below) {
    RECT under{};
    RECT overlap{};
    if (GetWindowRect(shown, &under) && IntersectRect(&overlap, &rect, &under)) covers = true;
  }
  if (!covers) return TRUE;
  search.found = window;
  return FALSE;
}

HWND intruderIn(const RECT& area, const std::vector<HWND>& shown) {
  IntruderSearch search{shown, shown, CreateRectRgnIndirect(&area)};
  for (HWND window : shown) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) continue;
    HRGN part = CreateRectRgnIndirect(&rect);
    CombineRgn(search.uncovered, search.uncovered, part, RGN_DIFF);
    DeleteObject(part);
  }
  EnumWindows(findIntruder, reinterpret_cast<LPARAM>(&search));
  DeleteObject(search.uncovered);
  return search.found;
}

void shoot(const std::string& name, const RECT& area, const std::vector<HWND>& shown) {
  e2e::settle(milliseconds(400));
  char number[8];
  std::snprintf(number, sizeof number, "%02d", step++);
  std::printf("  %s\n", e2e::screenshot("tour-" + std::string(number) + "-" + name, area).c_str());
  if (HWND intruder = intruderIn(area, shown)) {
    char className[64] = "";
    GetClassNameA(intruder, className, sizeof className);
    std::printf("the picture %s shows a window not its own (%s)\n", name.c_str(), className);
    otherWindowShown = true;
  }
  const std::string sizes = e2e::artifactPath("tour-sizes.txt");
  if (FILE* record = std::fopen(sizes.c_str(), "a")) {
    std::fprintf(record, "%s.png %ld %ld\n", name.c_str(), area.right - area.left,
                 area.bottom - area.top);
    std::fclose(record);
  }
}

void shoot(const std::string& name, std::initializer_list<HWND> windows) {
  std::vector<HWND> shown;
  for (HWND window : windows)
    if (window != nullptr) shown.push_back(window);
  shoot(name, areaOf(windows), shown);
}

// Puts a window at a place of the screen, keeping its size.
void moveTo(HWND window, int left, int top) {
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Puts the second window to the right of the first, tops aligned.
void placeBeside(HWND first, HWND second) {
  RECT rect{};
  GetWindowRect(first, &rect);
  moveTo(second, rect.right + kGap, rect.top);
}

void tickBox(HWND settings, const char* page, const char* box) {
  e2e::click(e2e::child(settings, "Button", page));
  e2e::settle(milliseconds(200));
  e2e::click(e2e::checkBox(settings, box));
  e2e::settle(milliseconds(100));
}

// The visible tooltip window of a process (a note, or the tip of a tray
// icon), or none.
struct TipWindowSearch {
  DWORD processId;
  HWND found = nullptr;
};

BOOL CALLBACK findTipWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<TipWindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !IsWindowVisible(window) ||
      e2e::className(window) != "tooltips_class32") {
    return TRUE;
  }
  search.found = window;
  return FALSE;
}

HWND tipWindowOf(DWORD processId) {
  TipWindowSearch search{processId};
  EnumWindows(findTipWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Where the shell draws the newest tray icon: Wine's taskbar is one icon
// high and puts the newest icon, a square, at its right end.
RECT newestTrayIcon(HWND taskbar) {
  RECT bar{};
  GetWindowRect(taskbar, &bar);
  return {bar.right - (bar.bottom - bar.top), bar.top, bar.right, bar.bottom};
}

// The pointer rests on the place until the process shows that tip.
HWND hoverForTip(const RECT& place, DWORD processId, const std::string& tip) {
  const POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  e2e::moveMouse({middle.x + 1, middle.y + 1});
  e2e::moveMouse(middle);
  if (!e2e::waitUntil([&] { return e2e::shownTooltip(processId) == tip; }, milliseconds(3000))) {
    return nullptr;
  }
  return tipWindowOf(processId);
}

gamelink::Address slotField(int slot, const gamelink::Field& field) {
  return gamelink::slotAddress(gamelink::kVersion124, slot, field);
}

}  // namespace

int main() {
  // Four players, none of them cheating yet.
  e2e::Process game(e2e::standinExe(),
                    "--version 1.24 --player 1 Host --player 2 Rabbit "
                    "--player 3 Lori --player 4 Spaz");
  HWND gameWindow = e2e::waitForWindow("DDWndClass", nullptr);
  if (gameWindow == nullptr) {
    std::printf("the stand-in game did not start\n");
    return 1;
  }
  moveTo(gameWindow, 0, 0);
  e2e::settle(milliseconds(300));
  e2e::Process tool(e2e::quellmarkExe(), "");
  HWND settings = e2e::waitForWindow(tk::kFormClass, "Project Quellmark");
  if (settings == nullptr) {
    std::printf("the tool did not start\n");
    return 1;
  }
  // The game's window opened first and may still be in front of the settings
  // window, which the first picture shows alone.
  SetForegroundWindow(settings);
  e2e::waitUntil([&] { return GetForegroundWindow() == settings; }, milliseconds(2000));
  std::printf("screenshots:\n");
  shoot("settings", {settings});
  const char* pages[] = {"Idle server", "Shields", "Weapons", "Misc", "Cheater list", "Server"};
  for (const char* page : pages) {
    e2e::click(e2e::child(settings, "Button", page));
    std::string name = page;
    for (char& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(c));
    shoot("page-" + name, {settings});
  }
  e2e::click(e2e::child(settings, "Button", "About"));
  HWND about = e2e::waitForWindow(tk::kFormClass, "About Project Quellmark");
  shoot("about", {about});
  e2e::settle(milliseconds(3300));
  shoot("credits", {about});
  if (about != nullptr)
    e2e::click(e2e::child(about, "Button", "==============> OK <=============="));
  e2e::settle(milliseconds(300));

  // Guarding with "No Coins" on and a scan every second, the guard window
  // beside the game's.
  tickBox(settings, "Misc", "No Coins");
  e2e::click(e2e::child(settings, "Button", "Server"));
  e2e::selectCombo(e2e::nthChild(settings, "ComboBox", 1), 1);
  e2e::settle(milliseconds(200));
  e2e::click(e2e::child(settings, "Button", "Start"));
  HWND guard = e2e::waitForWindow(tk::kFormClass, "Quellmark server", milliseconds(5000));
  if (guard == nullptr) {
    std::printf("guarding did not start\n");
    return 1;
  }
  placeBeside(gameWindow, guard);
  e2e::waitUntil([&] { return e2e::child(guard, "Static", "ON GUARD") != nullptr; },
                 milliseconds(3000));
  shoot("guarding", {guard});

  // Spaz takes nine hearts: within a second he is listed, reset and kicked.
  e2e::GameMemory memory(game.id());
  memory.write32(slotField(4, gamelink::player::hearts), 9);
  e2e::waitUntil([&] { return memory.read32(slotField(4, gamelink::player::inUse)) == 0; },
                 milliseconds(3000));

  PostMessageA(guard, WM_COMMAND, kCheaterList, 0);
  HWND list = e2e::waitForWindow(tk::kFormClass, "Cheater list", milliseconds(2000));
  e2e::settle(milliseconds(300));
  if (list != nullptr) placeBeside(guard, list);
  shoot("cheater-list-window", {guard, list});
  PostMessageA(guard, WM_COMMAND, kCheaterList, 0);

  // Lori takes coins while the game is minimized: she is reset, her kick
  // is given up, and the note tells the host when he turns to the window.
  ShowWindow(gameWindow, SW_MINIMIZE);
  e2e::waitUntil([&] { return IsIconic(gameWindow) != FALSE; }, milliseconds(2000));
  memory.write32(slotField(3, gamelink::player::coins), 4);
  e2e::waitUntil([&] { return memory.read32(slotField(3, gamelink::player::coins)) == 0; },
                 milliseconds(3000));
  // The host turns to the guard window, perhaps before the kick is given
  // up: the note shows at his turn, or at once when he is there already.
  HWND note = nullptr;
  e2e::waitUntil(
      [&] {
        if (GetForegroundWindow() != guard) SetForegroundWindow(guard);
        return (note = tipWindowOf(tool.id())) != nullptr;
      },
      milliseconds(5000));
  if (note == nullptr) {
    std::printf("the note at the guard window did not show\n");
    pictureMissing = true;
  }
  shoot("note-at-guard-window", {guard, note});
  ShowWindow(gameWindow, SW_RESTORE);
  SetForegroundWindow(guard);

  PostMessageA(guard, WM_COMMAND, kMinimize, 0);
  e2e::waitUntil([&] { return !e2e::isVisible(guard); }, milliseconds(2000));
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  DWORD shell = 0;
  GetWindowThreadProcessId(taskbar, &shell);
  const RECT icon = newestTrayIcon(taskbar);
  HWND tip = hoverForTip(icon, shell, "Quellmark Server");
  RECT tipPlace{};
  if (tip == nullptr || !GetWindowRect(tip, &tipPlace)) {
    std::printf("the tray icon showed no tip\n");
    pictureMissing = true;
    tipPlace = icon;
  }
  RECT iconAndTip{};
  UnionRect(&iconAndTip, &icon, &tipPlace);
  shoot("in-the-tray", iconAndTip, {taskbar, tip});
  e2e::parkMouse();
  PostMessageA(guard, WM_COMMAND, kTrayStop, 0);
  e2e::waitUntil([&] { return e2e::isVisible(settings); }, milliseconds(3000));
  e2e::click(e2e::child(settings, "Button", "Cheater list"));
  shoot("page-cheater-list-after", {settings});

  // An idle server whose level claims an impossible width: the scan fails
  // and the error window counts down to a restart.
  tickBox(settings, "Idle server", "Idle server");
  tickBox(settings, "Misc", "Play Area Guard");
  memory.write32(gamelink::kVersion124.levelWidth, 2147483647);
  e2e::click(e2e::child(settings, "Button", "Start"));
  HWND error = e2e::waitForWindow(tk::kFormClass, "ERROR WARNING!", milliseconds(5000));
  e2e::settle(milliseconds(1500));
  shoot("error-window", {error});

  tool.kill();
  game.kill();
  return otherWindowShown || pictureMissing ? 1 : 0;
}
