// Drives toolkit_demo from another process, the way the end-to-end tests drive
// the program: finds its windows by class and caption, posts clicks and keys,
// and reads back what the demo says happened. Prints one line per check and
// exits with the number of failed checks.
//
//   toolkit_probe [path of toolkit_demo.exe]

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/e2e/footprint.h"
#include "tests/win32/probe_driver.h"
#include "tests/win32/toolkit_probe_timers_and_loops.h"
#include "toolkit/window_names.h"

namespace {

using e2e::describe;
using e2e::Footprint;
using e2e::footprintOf;

using namespace probe;

// Room for the heap's own growth over twenty windows; each window that was
// kept would hold its backdrop, some 60 KB at 96 dpi.
constexpr SIZE_T kCommittedSlack = 512 * 1024;

std::string demoPath(int argc, char** argv) {
  if (argc > 1) return argv[1];
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of("\\/") + 1) + "toolkit_demo.exe";
}

void checkWindows(HWND form) {
  const std::vector<HWND> children = childrenOf(form);
  bool direct = true;
  bool inOrder = true;
  bool framesBelow = true;
  bool frameSeen = false;
  int previous = 0;
  for (HWND child : children) {
    if (GetParent(child) != form) direct = false;
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    const bool frame = std::string(name) == "QuellmarkPanel" ||
                       (_stricmp(name, "Button") == 0 &&
                        (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX);
    if (frame) {
      frameSeen = true;
      continue;
    }
    if (frameSeen) framesBelow = false;
    const int id = GetDlgCtrlID(child);
    if (id <= previous) inOrder = false;
    previous = id;
  }
  check(children.size() > 20,
        "the demo has its control windows (" + std::to_string(children.size()) + ")");
  check(direct, "every control window is a direct child of the form");
  // The z-order, top first, which the dialog manager's Tab follows.
  check(inOrder, "the controls that are no frames enumerate in the order they were made");
  check(framesBelow, "every frame lies below every other control");

  HWND page = childWithText(form, "Button", "Boxes");
  check(page != nullptr, "the option button \"Boxes\" exists");
  HWND groupBox = nullptr;
  for (HWND child : children) {
    if (classOf(child) == "Button" && textOf(child) == "Boxes" &&
        (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) {
      groupBox = child;
    }
  }
  check(groupBox != nullptr, "the page \"Boxes\" is a group box");
  HWND alpha = childWithText(form, "Button", "Alpha");
  check(alpha != nullptr && (GetWindowLongA(alpha, GWL_STYLE) & BS_TYPEMASK) == BS_CHECKBOX,
        "\"Alpha\" is a check box the model ticks itself");
  HWND ok = childWithText(form, "Button", "OK");
  check(ok != nullptr && (GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
        "the default button has the default push button style");
  HWND beta = childWithText(form, "Button", "Beta (disabled)");
  check(beta != nullptr && !IsWindowEnabled(beta) &&
            SendMessageA(beta, BM_GETCHECK, 0, 0) == BST_CHECKED,
        "\"Beta\" is disabled and ticked");
  check(FindWindowExA(form, nullptr, "ListBox", "List1") != nullptr,
        "the list box is found by its name");
  HWND combo = FindWindowExA(form, nullptr, "ComboBox", nullptr);
  check(combo != nullptr && SendMessageA(combo, CB_GETCOUNT, 0, 0) == 2 &&
            SendMessageA(combo, CB_GETCURSEL, 0, 0) == 0,
        "the combo box holds its two items with the first selected");
}

void checkEvents(HWND form, DWORD process) {
  HWND alpha = childWithText(form, "Button", "Alpha");
  click(alpha);
  check(lastSays(form, "Alpha 1"), "a click on a check box ticks it in the model");
  check(SendMessageA(alpha, BM_GETCHECK, 0, 0) == BST_CHECKED, "and on screen");

  press(form, VK_RETURN);
  check(lastSays(form, "enter 1"), "Enter posted to the form presses the default button");
  press(alpha, VK_ESCAPE);
  check(lastSays(form, "escape"), "Esc posted to a control presses the cancel button");

  PostMessageA(form, WM_COMMAND, tk::kFirstMenuCommandId, 0);  // "First"
  check(lastSays(form, "menu First"), "a posted menu command runs its item");
  PostMessageA(form, WM_MOUSEMOVE, 0, 515);
  check(lastSays(form, "mouse 515"), "a tray callback reaches the model as a mouse move");

  HWND combo = FindWindowExA(form, nullptr, "ComboBox", nullptr);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  PostMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  check(lastSays(form, "combo 1"), "a combo box choice reaches the model");

  click(childWithText(form, "Button", "Lists"));
  check(lastSays(form, "page 1"), "an option button selects the other page");
  settle();
  HWND list = FindWindowExA(form, nullptr, "ListBox", "List1");
  check(IsWindowVisible(list) && !IsWindowVisible(alpha),
        "the shown page's controls show, the hidden page's hide");
  HWND add = childWithText(form, "Button", "Add");
  click(add);
  click(add);
  check(lastSays(form, "added 2"), "both clicks on Add arrive");
  wchar_t first[64] = {};
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
  check(SendMessageA(list, LB_GETCOUNT, 0, 0) == 2 && std::wstring(first) == L"Item 2",
        "items inserted at the top appear at the top");
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  PostMessageW(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list));
  check(lastSays(form, "double 1"),
        "a double click acts on the list box's selection, though nobody was told of it");
  // Add has had the focus since its clicks.
  press(form, VK_RETURN);
  check(lastSays(form, "added 3"), "Enter goes to the push button that has the focus");
  press(form, VK_ESCAPE);
  check(lastSays(form, "escape"), "Esc stays with the cancel button");
  click(childWithText(form, "Button", "Boxes"));
  check(lastSays(form, "page 0"), "and back to the first page");

  HWND hidden = FindWindowA(tk::kFormClass, "Demo Hidden");
  check(hidden != nullptr && !IsWindowVisible(hidden), "FindWindow finds the hidden form");
  ShowWindowAsync(hidden, SW_RESTORE);
  check(waitUntil([&] { return labelStartingWith(form, "Hidden: shown") != nullptr; }),
        "a form shown by the system is visible in the model");

  click(childWithText(form, "Button", "Modal..."));
  HWND modal = nullptr;
  check(waitUntil([&] {
          return (modal = FindWindowA(tk::kFormClass, "Demo Modal")) != nullptr &&
                 IsWindowVisible(modal);
        }),
        "the modal window opens");
  // The owner is set as the modal loop begins, a moment after the window shows.
  check(waitUntil([&] { return GetWindow(modal, GW_OWNER) == form; }),
        "the modal window is owned by the demo");
  check(!IsWindowEnabled(form), "the demo is disabled under it");
  const std::string lastBefore = lastText(form);
  PostMessageA(form, WM_MOUSEMOVE, 0, 517);
  PostMessageA(form, WM_COMMAND, tk::kFirstMenuCommandId, 0);  // "First"
  press(form, VK_RETURN);
  press(form, VK_ESCAPE);
  settle();
  // Answered once the keys posted before have been taken from the queue.
  check(SendMessageTimeoutA(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr) != 0 &&
            lastText(form) == lastBefore,
        "the disabled demo takes no tray callback, no menu choice and no Enter or Esc (" +
            lastText(form) + ")");

  // Twenty windows, each opened from inside the click that closed the one
  // before, as restarts do: what the closed ones held is given back.
  Footprint afterFirst;
  std::string heldAfterFirst;
  std::string heldAfterLast;
  bool rounds = true;
  for (int round = 1; round <= 20 && rounds; ++round) {
    click(childWithText(modal, "Button", "Again"));
    const std::string caption = "Round " + std::to_string(round);
    rounds = waitUntil([&] {
      modal = FindWindowA(tk::kFormClass, "Demo Modal");
      return modal != nullptr && IsWindowVisible(modal) &&
             childWithText(modal, "Static", caption) != nullptr;
    });
    if (round == 1) {
      settle();
      afterFirst = footprintOf(process);
      heldAfterFirst = textOf(labelStartingWith(modal, "Held: "));
    }
    if (rounds) heldAfterLast = textOf(labelStartingWith(modal, "Held: "));
  }
  check(rounds, "twenty nested modal windows open one after another");
  settle();
  const Footprint afterLast = footprintOf(process);
  // The system's GDI and USER counts say 0 under Wine; the back end's own
  // count of what it made and has not given back can tell there too.
  check(heldAfterFirst.size() > 6 && heldAfterLast == heldAfterFirst,
        "the back end holds after 20 nested windows what it held after the first (" +
            heldAfterFirst + " / " + heldAfterLast + ")");
  check(afterLast.windows == afterFirst.windows &&
            afterLast.committed < afterFirst.committed + kCommittedSlack,
        "after 20 nested windows as after the first: " + describe(afterFirst) + " / " +
            describe(afterLast));

  press(modal, VK_RETURN);
  const auto closing = Clock::now();
  const bool backAtOnce =
      waitUntil([&] { return IsWindowEnabled(form) && GetForegroundWindow() == form; }, 300);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closing);
  check(backAtOnce, "Enter closes the modal window; the demo takes input and the activation " +
                        ("back at once (" + std::to_string(took.count()) + " ms)"));
  check(lastSays(form, "modal closed"), "every nested display has ended");
  check(FindWindowA(tk::kFormClass, "Demo Modal") == nullptr, "the modal window is gone");

  click(childWithText(form, "Button", "Throw"));
  Box failure = waitForBox(process);
  check(failure.text == "Unexpected error: Invalid procedure call or argument",
        "an exception from an event shows as a message box (\"" + failure.text + "\")");
  answer(failure);
  settle();

  click(childWithText(form, "Button", "Message"));
  Box message = waitForBox(process);
  check(message.text == "The timer keeps ticking meanwhile.", "a message box opens");
  const int ticksBefore = ticksOf(form);
  check(waitUntil([&] { return ticksOf(form) >= ticksBefore + 2; }),
        "timers keep firing while the message box is open");
  // The system disabled the box's owner, unknown to the model: keys posted
  // to it are not acted on.
  const std::string lastUnderTheBox = lastText(form);
  press(form, VK_RETURN);
  press(form, VK_ESCAPE);
  settle();
  // Answered once the keys posted before have been taken from the queue.
  check(SendMessageTimeoutA(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr) != 0 &&
            lastText(form) == lastUnderTheBox,
        "the box's owner, disabled by the system, takes no Enter or Esc (" + lastText(form) + ")");
  answer(message);
  check(lastSays(form, "message closed"), "the message box returns when answered");

  // Disabled by the system behind the model's back, as another program or
  // the system's own dialogs may: the form takes no keys either.
  // (Enter would press "Message", which has the focus, and open its box.)
  EnableWindow(form, FALSE);
  const std::string lastWhileDisabled = lastText(form);
  press(form, VK_RETURN);
  press(form, VK_ESCAPE);
  settle();
  const bool answered =
      SendMessageTimeoutA(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr) != 0;
  const bool boxOpened = shownNow(process, "#32770") != nullptr;
  check(answered && !boxOpened && lastText(form) == lastWhileDisabled,
        "the demo disabled by the system takes no Enter or Esc (" + lastText(form) +
            (boxOpened ? ", a message box opened)" : ")"));
  if (boxOpened) answer(waitForBox(process));
  EnableWindow(form, TRUE);
}

// Each popup menu is made as it opens and must be given back once it closed.
void checkPopupMenus(HWND form, DWORD process) {
  constexpr int kRounds = 6;
  std::string heldAfterFirst;
  bool rounds = true;
  for (int round = 1; round <= kRounds && rounds; ++round) {
    click(childWithText(form, "Button", "Menu"));
    HWND menu = waitForShown(process, "#32768");
    if (menu != nullptr) PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    // Appended, not concatenated: GCC 12 warns of an overlap in the latter.
    std::string closed = "menu closed ";
    closed += std::to_string(round);
    rounds = menu != nullptr && lastSays(form, closed);
    if (round == 1) heldAfterFirst = textOf(labelStartingWith(form, "Held: "));
  }
  check(rounds, "the popup menu opens and Esc closes it, " + std::to_string(kRounds) + " times");
  const std::string heldAfterLast = textOf(labelStartingWith(form, "Held: "));
  check(heldAfterFirst.size() > 6 && heldAfterLast == heldAfterFirst,
        "the back end holds after " + std::to_string(kRounds) +
            " popup menus what it held after the first (" + heldAfterFirst + " / " + heldAfterLast +
            ")");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string demo = demoPath(argc, argv);
  PROCESS_INFORMATION process{};
  if (!startDemo(demo, process)) return 1;
  HWND form = nullptr;
  check(waitUntil([&] { return (form = FindWindowA(tk::kFormClass, "Toolkit Demo")) != nullptr; },
                  15000),
        "the demo's form is found by class and caption");
  if (form != nullptr) {
    settle(500);
    checkWindows(form);
    checkEvents(form, process.dwProcessId);
    checkPopupMenus(form, process.dwProcessId);
    checkTimerChange(form);
    PostMessageA(form, WM_CLOSE, 0, 0);
    check(WaitForSingleObject(process.hProcess, 5000) == WAIT_OBJECT_0,
          "the close box ends the demo through the model");
  }
  TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  checkQuitInModal(demo);
  std::printf("%d failed\n", failures);
  return failures;
}
