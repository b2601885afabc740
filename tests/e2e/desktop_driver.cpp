#include "tests/e2e/desktop_driver.h"

#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace e2e {

Process::Process(const std::string& exe, const std::string& arguments) {
  std::string commandLine = "\"" + exe + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info_)) {
    info_ = PROCESS_INFORMATION{};
  }
}

Process::~Process() {
  kill();
}

Process::Process(Process&& other) noexcept : info_(other.info_) {
  other.info_ = {};
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    kill();
    info_ = other.info_;
    other.info_ = {};
  }
  return *this;
}

bool Process::running() const {
  return info_.hProcess != nullptr && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::waitForExit(std::chrono::milliseconds timeout) const {
  return info_.hProcess != nullptr &&
         WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

void Process::kill() {
  if (info_.hProcess == nullptr) return;
  if (running()) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hProcess);
  CloseHandle(info_.hThread);
  info_ = PROCESS_INFORMATION{};
}

std::string buildFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder = folder.substr(0, folder.find_last_of("\\/"));  // tests
  return folder.substr(0, folder.find_last_of("\\/"));    // the build folder
}

namespace {
std::string fromEnvironment(const char* name, const std::string& fallback) {
  char value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::string(value) : fallback;
}
}  // namespace

std::string quellmarkExe() {
  return fromEnvironment("QUELLMARK_EXE", buildFolder() + "\\quellmark.exe");
}
std::string standinExe() {
  return fromEnvironment("STANDIN_EXE", buildFolder() + "\\sim\\standin.exe");
}
std::string artifactPath(const std::string& fileName) {
  const std::string folder = buildFolder() + "\\screenshots";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder + "\\" + fileName;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return true;
}

bool waitPumping(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        return condition();
      },
      timeout);
}

void settle(std::chrono::milliseconds time) {
  std::this_thread::sleep_for(time);
}

HWND waitForWindow(const char* className, const char* caption, std::chrono::milliseconds timeout) {
  HWND found = nullptr;
  waitUntil([&] { return (found = FindWindowA(className, caption)) != nullptr; }, timeout);
  return found;
}

namespace {
struct ProcessWindowSearch {
  DWORD processId;
  const char* className;
  HWND found;
};
BOOL CALLBACK matchProcessWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ProcessWindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && className(window) == search->className) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}
BOOL CALLBACK collectChild(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<std::vector<HWND>*>(data);
  if (GetParent(window) != nullptr) found->push_back(window);
  return TRUE;
}
std::string narrow(const std::wstring& wide) {
  // The program's texts are plain ASCII; anything else is shown as '?'.
  std::string text;
  for (wchar_t c : wide) text.push_back(c < 128 ? static_cast<char>(c) : '?');
  return text;
}
}  // namespace

HWND windowOfProcess(DWORD processId, const char* wantedClass) {
  ProcessWindowSearch search{processId, wantedClass, nullptr};
  EnumWindows(matchProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string rawWindowText(HWND window) {
  // Across processes Wine hands text back as UTF-16 even to the A calls.
  wchar_t text[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  return narrow(text);
}

namespace {
// Buttons, and labels without SS_NOPREFIX, draw "&x" as an underlined x and
// "&&" as one "&".
bool drawsAccessKeys(HWND window) {
  const std::string kind = className(window);
  if (_stricmp(kind.c_str(), "Button") == 0) return true;
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  return _stricmp(kind.c_str(), "Static") == 0 && (style & SS_NOPREFIX) == 0 &&
         (style & SS_TYPEMASK) != SS_ICON;
}
}  // namespace

std::string shownText(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

char accessKeyOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1];
    ++i;
  }
  return 0;
}

std::string windowText(HWND window) {
  const std::string text = rawWindowText(window);
  return GetParent(window) != nullptr && drawsAccessKeys(window) ? shownText(text) : text;
}

std::string className(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

bool isVisible(HWND window) {
  return IsWindowVisible(window) != FALSE;
}

bool bringToFront(HWND window, std::chrono::milliseconds timeout) {
  // Raised even when it is in front already: the active window need not be
  // the topmost (a catch raises the game above it).
  BringWindowToTop(window);
  SetForegroundWindow(window);
  return waitUntil(
      [window] {
        if (GetForegroundWindow() == window) return true;
        BringWindowToTop(window);
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
      },
      timeout);
}

bool trayShown() {
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  return tray != nullptr && isVisible(tray);
}

POINT firstTrayIconPlace() {
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  RECT client{};
  GetClientRect(tray, &client);
  constexpr int kIconBorder = 2;
  const int iconWidth = GetSystemMetrics(SM_CXSMICON) + 2 * kIconBorder;
  const int iconHeight = GetSystemMetrics(SM_CYSMICON) + 2 * kIconBorder;
  POINT place{client.right - iconWidth / 2, std::min<LONG>(client.bottom, iconHeight) / 2};
  ClientToScreen(tray, &place);
  return place;
}

namespace {

struct BalloonSearch {
  DWORD shell;
  bool found;
};

BOOL CALLBACK lookForBalloon(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<BalloonSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  const bool balloon = (GetWindowLongA(window, GWL_STYLE) & 0x40) != 0;  // TTS_BALLOON
  if (owner == search.shell && className(window) == "tooltips_class32" && balloon &&
      IsWindowVisible(window)) {
    search.found = true;
  }
  return !search.found;
}

}  // namespace

bool balloonShown() {
  BalloonSearch search{0, false};
  GetWindowThreadProcessId(FindWindowA("Shell_TrayWnd", nullptr), &search.shell);
  EnumWindows(lookForBalloon, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
bool isEnabled(HWND window) {
  return IsWindowEnabled(window) != FALSE;
}

std::vector<HWND> children(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND child(HWND parent, const char* wantedClass, const std::string& text) {
  for (HWND window : children(parent)) {
    if (_stricmp(className(window).c_str(), wantedClass) == 0 && windowText(window) == text) {
      return window;
    }
  }
  return nullptr;
}

namespace {
HWND buttonOfType(HWND parent, const std::string& caption, LONG type, LONG otherType) {
  for (HWND window : children(parent)) {
    const LONG style = GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
    if (_stricmp(className(window).c_str(), "Button") == 0 &&
        (style == type || style == otherType) && windowText(window) == caption) {
      return window;
    }
  }
  return nullptr;
}
}  // namespace

HWND groupBox(HWND parent, const std::string& caption) {
  return buttonOfType(parent, caption, BS_GROUPBOX, BS_GROUPBOX);
}

HWND checkBox(HWND parent, const std::string& caption) {
  return buttonOfType(parent, caption, BS_CHECKBOX, BS_AUTOCHECKBOX);
}

HWND nthChild(HWND parent, const char* wantedClass, int n) {
  for (HWND window : children(parent)) {
    if (_stricmp(className(window).c_str(), wantedClass) == 0 && n-- == 0) return window;
  }
  return nullptr;
}

void click(HWND button) {
  PostMessageA(button, BM_CLICK, 0, 0);
}

void pressKey(HWND window, WPARAM key) {
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

int comboSelection(HWND combo) {
  return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

void selectCombo(HWND combo, int index) {
  // Selecting from outside sends no notification, so tell the owner as a
  // user's choice would.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

std::vector<std::string> listItems(HWND list) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[512] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(narrow(text));
  }
  return items;
}

namespace {
OpenBox readMessageBox(HWND dialog) {
  OpenBox box;
  box.window = dialog;
  box.title = windowText(dialog);
  for (HWND window : children(dialog)) {
    if (_stricmp(className(window).c_str(), "Static") == 0 && !windowText(window).empty()) {
      box.text = windowText(window);
    }
  }
  return box;
}
}  // namespace

OpenBox waitForMessageBox(DWORD processId, std::chrono::milliseconds timeout) {
  HWND dialog = nullptr;
  waitUntil(
      [&] {
        return (dialog = windowOfProcess(processId, "#32770")) != nullptr && isVisible(dialog);
      },
      timeout);
  if (dialog == nullptr) return {};
  settle(std::chrono::milliseconds(100));
  return readMessageBox(dialog);
}

bool messageBoxOpen(DWORD processId) {
  HWND dialog = windowOfProcess(processId, "#32770");
  return dialog != nullptr && isVisible(dialog);
}

void answer(const OpenBox& box) {
  if (HWND ok = child(box.window, "Button", "OK"); ok != nullptr) {
    click(ok);
  } else {
    PostMessageA(box.window, WM_COMMAND, IDOK, 0);
  }
}

std::string screenshot(const std::string& name) {
  return screenshot(
      name, RECT{0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
}

std::string screenshot(const std::string& name, const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  SelectObject(memory, old);

  const DWORD rowBytes = static_cast<DWORD>((width * 3 + 3) & ~3);
  const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageBytes;
  const std::string path = artifactPath(name + ".bmp");
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(bits, 1, imageBytes, out);
    std::fclose(out);
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return path;
}

GameMemory::GameMemory(DWORD processId)
    : process_(OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId)) {}

GameMemory::~GameMemory() {
  if (process_ != nullptr) CloseHandle(process_);
}

namespace {
LPVOID at(std::uint32_t address) {
  return reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(address));
}
}  // namespace

std::uint8_t GameMemory::read8(std::uint32_t address) const {
  std::uint8_t value = 0;
  ReadProcessMemory(process_, at(address), &value, 1, nullptr);
  return value;
}

std::int32_t GameMemory::read32(std::uint32_t address) const {
  std::int32_t value = 0;
  ReadProcessMemory(process_, at(address), &value, 4, nullptr);
  return value;
}

void GameMemory::write8(std::uint32_t address, std::uint8_t value) const {
  WriteProcessMemory(process_, at(address), &value, 1, nullptr);
}

void GameMemory::write32(std::uint32_t address, std::int32_t value) const {
  WriteProcessMemory(process_, at(address), &value, 4, nullptr);
}

}  // namespace e2e
