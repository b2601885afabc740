// A short tour through the program's windows for a screen nobody watches:
// starts the stand-in game and the tool, visits every page of the settings
// window and the about window, guards a server with two cheaters until the
// server has kicked them, and saves a screenshot of each step.

#include <cstdio>
#include <string>

#include "tests/e2e/desktop_driver.h"

namespace {

using std::chrono::milliseconds;

void shoot(const std::string& name) {
  e2e::settle(milliseconds(400));
  std::printf("  %s\n", e2e::screenshot(name).c_str());
}

}  // namespace

int main() {
  // Spaz's nine hearts break a rule that is always on; Lori's coins one that
  // the tour switches on.
  e2e::Process game(e2e::standinExe(), "--version 1.24 --player 1 Host --player 2 Rabbit "
                                        "--player 3 Lori --set 3 coins 4 --player 4 Spaz "
                                        "--set 4 hearts 9");
  if (e2e::waitForWindow("DDWndClass", nullptr) == nullptr) {
    std::printf("the stand-in game did not start\n");
    return 1;
  }
  e2e::settle(milliseconds(300));
  e2e::Process tool(e2e::quellmarkExe(), "");
  HWND settings = e2e::waitForWindow("ThunderRT5Form", "Project Quellmark");
  if (settings == nullptr) {
    std::printf("the tool did not start\n");
    return 1;
  }
  std::printf("screenshots:\n");
  shoot("tour-1-settings");
  const char* pages[] = {"Idle server", "Shields", "Weapons", "Misc", "Cheater list", "Server"};
  int step = 2;
  for (const char* page : pages) {
    e2e::click(e2e::child(settings, "Button", page));
    std::string name = page;
    for (char& c : name) c = c == ' ' ? '-' : c;
    shoot("tour-" + std::to_string(step++) + "-" + name);
  }
  e2e::click(e2e::child(settings, "Button", "About"));
  HWND about = e2e::waitForWindow("ThunderRT5Form", "About Project Quellmark");
  shoot("tour-" + std::to_string(step++) + "-about");
  e2e::settle(milliseconds(3300));
  shoot("tour-" + std::to_string(step++) + "-credits");
  if (about != nullptr) e2e::click(e2e::child(about, "Button", "==============> OK <=============="));
  e2e::settle(milliseconds(300));

  // A guard session scanning every 0.1 s with "No Coins" on: both cheaters
  // are listed and kicked; then the guard window hides in the tray.
  e2e::click(e2e::child(settings, "Button", "Misc"));
  e2e::settle(milliseconds(200));
  e2e::click(e2e::checkBox(settings, "No Coins"));
  e2e::click(e2e::child(settings, "Button", "Server"));
  e2e::selectCombo(e2e::nthChild(settings, "ComboBox", 1), 0);
  e2e::settle(milliseconds(200));
  e2e::click(e2e::child(settings, "Button", "Start"));
  HWND guard = e2e::waitForWindow("ThunderRT5Form", "Quellmark server", milliseconds(5000));
  e2e::settle(milliseconds(1500));
  shoot("tour-" + std::to_string(step++) + "-guarding");
  if (guard != nullptr) {
    constexpr WPARAM kMinimize = 40006;
    constexpr WPARAM kCheaterList = 40007;
    PostMessageA(guard, WM_COMMAND, kCheaterList, 0);
    shoot("tour-" + std::to_string(step++) + "-cheater-list-window");
    PostMessageA(guard, WM_COMMAND, kMinimize, 0);
    shoot("tour-" + std::to_string(step++) + "-in-the-tray");
  }
  tool.kill();
  game.kill();
  return 0;
}
