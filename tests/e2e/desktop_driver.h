#pragma once
// Drives real programs on the Wine desktop from a test: starts processes,
// finds windows by class and caption, reads controls across processes and
// posts clicks (posted, not sent, since a click may open a modal window that
// would block a sent message).

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/footprint.h"

namespace e2e {

// A program started by a test; ended when the object goes.
class Process {
 public:
  Process() = default;
  Process(const std::string& exe, const std::string& arguments);
  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD id() const { return info_.dwProcessId; }
  HANDLE handle() const { return info_.hProcess; }
  bool running() const;
  // Waits for the process to end by itself; true when it did.
  bool waitForExit(std::chrono::milliseconds timeout) const;
  void kill();

 private:
  PROCESS_INFORMATION info_{};
};

// Where the build put the programs: beside the driver's own folder.
std::string buildFolder();
std::string quellmarkExe();
std::string standinExe();
std::string artifactPath(const std::string& fileName);

// Polls until the condition holds or the time runs out.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));
// The same while this thread's messages are handled, as a screen reader's
// message loop does: out-of-context WinEvent hooks are called from it.
bool waitPumping(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
// Lets the other programs handle what was posted to them.
void settle(std::chrono::milliseconds time = std::chrono::milliseconds(300));

HWND waitForWindow(const char* className, const char* caption,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));
// A top-level window of the process with that class, visible or not.
HWND windowOfProcess(DWORD processId, const char* className);

// The text as the window shows it: a control's access-key marks ("S&tart")
// taken out.
std::string windowText(HWND window);
// The window's text exactly, marks and all.
std::string rawWindowText(HWND window);
std::string shownText(const std::string& text);
// The letter after the mark '&'; 0 when there is none.
char accessKeyOf(const std::string& text);
std::string className(HWND window);
bool isVisible(HWND window);
bool isEnabled(HWND window);
std::vector<HWND> children(HWND parent);
// The first child with that class and exactly that text.
HWND child(HWND parent, const char* className, const std::string& text);
// A frame: the group box with that caption.
HWND groupBox(HWND parent, const std::string& caption);
// The check box with that caption (a page selector may carry the same one).
HWND checkBox(HWND parent, const std::string& caption);
// The n-th child (from 0, in creation order) with that class.
HWND nthChild(HWND parent, const char* className, int n);

void click(HWND button);
void pressKey(HWND window, WPARAM key);
int comboSelection(HWND combo);
void selectCombo(HWND combo, int index);
std::vector<std::string> listItems(HWND list);

// An open message box: a "#32770" dialog with its text in a static child.
struct OpenBox {
  HWND window = nullptr;
  std::string title;
  std::string text;
};
OpenBox waitForMessageBox(DWORD processId,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
bool messageBoxOpen(DWORD processId);
void answer(const OpenBox& box);

// Raises the window and gives it the foreground, as a click on its taskbar
// button does, asking again until the system says it is in front (Wine's
// SetForegroundWindow alone may leave it below a window raised since, and a
// busy machine may take a while); false when it never came.
bool bringToFront(HWND window,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));

// The shell's tray shows an icon (Wine's tray is visible only then), and a
// balloon from one: a visible balloon tooltip of the tray's own process.
bool trayShown();
// Where the shell's tray shows its first icon, on the screen: Wine's tray
// lays its icons out from its right end, each as wide as a small icon and
// its border of two pixels either side.
POINT firstTrayIconPlace();
bool balloonShown();

// Writes the whole screen as a BMP file into the build folder and returns its path.
std::string screenshot(const std::string& name);
// The same for one area of the screen, in screen pixels.
std::string screenshot(const std::string& name, const RECT& area);

// Reads and writes the stand-in game's memory directly, as the tests may.
class GameMemory {
 public:
  explicit GameMemory(DWORD processId);
  ~GameMemory();
  GameMemory(const GameMemory&) = delete;
  GameMemory& operator=(const GameMemory&) = delete;
  std::uint8_t read8(std::uint32_t address) const;
  std::int32_t read32(std::uint32_t address) const;
  void write8(std::uint32_t address, std::uint8_t value) const;
  void write32(std::uint32_t address, std::int32_t value) const;

 private:
  HANDLE process_;
};

}  // namespace e2e
