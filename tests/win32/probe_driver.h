#pragma once
// What the toolkit probe drives the demo with from another process: finding
// its windows, posting clicks and keys, reading back what it says, and the
// tally of checks.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace probe {

using Clock = std::chrono::steady_clock;

inline int failures = 0;

inline void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return true;
}

inline void settle(int milliseconds = 300) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

inline std::string textOf(HWND window) {
  // Across processes Wine hands text back as UTF-16; the demo's is ASCII.
  wchar_t text[512] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  std::string narrow;
  for (const wchar_t* c = text; *c != 0; ++c) narrow.push_back(*c < 128 ? char(*c) : '?');
  return narrow;
}

inline std::string classOf(HWND window) {
  char name[128] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

inline BOOL CALLBACK collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

inline std::vector<HWND> childrenOf(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, collect, reinterpret_cast<LPARAM>(&found));
  return found;
}

inline HWND childWithText(HWND parent, const char* className, const std::string& text) {
  for (HWND child : childrenOf(parent)) {
    if (_stricmp(classOf(child).c_str(), className) == 0 && textOf(child) == text) return child;
  }
  return nullptr;
}

inline HWND labelStartingWith(HWND parent, const std::string& start) {
  for (HWND child : childrenOf(parent)) {
    if (_stricmp(classOf(child).c_str(), "Static") == 0 && textOf(child).rfind(start, 0) == 0) {
      return child;
    }
  }
  return nullptr;
}

inline std::string lastText(HWND form) {
  HWND last = labelStartingWith(form, "Last: ");
  return last == nullptr ? "" : textOf(last);
}

inline bool lastSays(HWND form, const std::string& what) {
  return waitUntil([&] {
    HWND last = labelStartingWith(form, "Last: ");
    return last != nullptr && textOf(last) == "Last: " + what;
  });
}

inline void click(HWND button) {
  PostMessageA(button, BM_CLICK, 0, 0);
}

inline void press(HWND window, WPARAM key) {
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

struct Box {
  HWND window = nullptr;
  std::string text;
};

struct WindowSearch {
  DWORD process;
  const char* className;
  HWND found = nullptr;
};

inline BOOL CALLBACK findShown(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search->process && classOf(window) == search->className &&
      IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A shown top-level window of the process with that class; null when none shows now.
inline HWND shownNow(DWORD process, const char* className) {
  WindowSearch search{process, className};
  EnumWindows(findShown, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A shown top-level window of the process with that class, once there is one.
inline HWND waitForShown(DWORD process, const char* className) {
  WindowSearch search{process, className};
  waitUntil([&] {
    search.found = nullptr;
    EnumWindows(findShown, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

inline Box waitForBox(DWORD process) {
  Box box{waitForShown(process, "#32770"), ""};
  if (box.window == nullptr) return box;
  settle(100);
  for (HWND child : childrenOf(box.window)) {
    if (_stricmp(classOf(child).c_str(), "Static") == 0 && !textOf(child).empty()) {
      box.text = textOf(child);
    }
  }
  return box;
}

inline void answer(const Box& box) {
  if (HWND ok = childWithText(box.window, "Button", "OK")) {
    click(ok);
  } else {
    PostMessageA(box.window, WM_COMMAND, IDOK, 0);
  }
}

inline int ticksOf(HWND form) {
  HWND ticks = labelStartingWith(form, "Ticks: ");
  return ticks == nullptr ? -1 : std::atoi(textOf(ticks).substr(7).c_str());
}

inline bool startDemo(const std::string& demo, PROCESS_INFORMATION& process) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string commandLine = "\"" + demo + "\" settings";
  if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    return true;
  }
  std::printf("FAIL cannot start %s\n", demo.c_str());
  return false;
}

}  // namespace probe
