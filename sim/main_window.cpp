#include "sim/main_window.h"

#include <windows.h>

#include <vector>

#include "sim/status_text.h"
#include "sim/version_signature.h"

namespace sim {
namespace {

// The tool changes the memory from outside; the window only learns of it by
// looking again, and the write audit looks at the same beat. The scenario's
// timed changes need a finer one.
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMilliseconds = 100;
constexpr UINT_PTR kScenarioTimer = 2;
constexpr UINT kScenarioMilliseconds = 10;
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;
constexpr int kMargin = 8;
// Posted to itself whenever the window takes the focus, in the mode without
// one: Wine sets the focus itself at activation, after the window has
// handled it, so it is given up once that is over.
constexpr UINT kDropFocus = WM_APP + 1;
// In lParam of a key message: Alt was held.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;

struct WindowData {
  Server* server;
  TimedChanges* changes;
  HFONT font;
  int lineHeight;
  bool noFocus;
  std::vector<std::string> shown;
};

WindowData* dataOf(HWND window) {
  return reinterpret_cast<WindowData*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

std::vector<std::string> currentLines(HWND window, const WindowData& data) {
  RECT client{};
  GetClientRect(window, &client);
  const int rows = (client.bottom - client.top - 2 * kMargin) / data.lineHeight;
  return statusLines(*data.server, readVersionSignature(),
                     static_cast<std::size_t>(rows > 0 ? rows : 0));
}

void refresh(HWND window, WindowData& data) {
  std::vector<std::string> lines = currentLines(window, data);
  if (lines != data.shown) {
    data.shown = std::move(lines);
    InvalidateRect(window, nullptr, TRUE);
  }
}

void paint(HWND window, const WindowData& data) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HGDIOBJ oldFont = SelectObject(dc, data.font);
  int y = kMargin;
  for (const std::string& line : data.shown) {
    TextOutA(dc, kMargin, y, line.c_str(), static_cast<int>(line.size()));
    y += data.lineHeight;
  }
  SelectObject(dc, oldFont);
  EndPaint(window, &ps);
}

void submitChat(HWND window, WindowData& data) {
  data.server->submitChatLine();
  refresh(window, data);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  WindowData* data = dataOf(window);
  if (data == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_TIMER:
      if (wParam == kScenarioTimer) {
        data->server->letPlayersRejoin();
        data->changes->tick(*data->server);
      } else {
        data->server->audit();
        refresh(window, *data);
      }
      return 0;
    case WM_SIZE:
      refresh(window, *data);
      return 0;
    case WM_PAINT:
      paint(window, *data);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
      const bool system = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
      if (wParam == VK_RETURN) {
        data->server->noteEnterKey({up, system, static_cast<std::uint32_t>(lParam)});
        refresh(window, *data);
      }
      // A real key press also brings a WM_CHAR of '\r', which is left alone
      // so that one press submits the line once. Alt+Enter submits nothing.
      if (wParam == VK_RETURN && message == WM_KEYDOWN) submitChat(window, *data);
      // Without a focus window the keys come as system keys; a game reading
      // the keyboard itself sees an Enter all the same.
      if (wParam == VK_RETURN && message == WM_SYSKEYDOWN && data->noFocus &&
          (lParam & kAltHeld) == 0) {
        submitChat(window, *data);
      }
      if (system) break;  // Alt+F4 and the system menu keys still work
      return 0;
    }
    case WM_SETFOCUS:
      if (data->noFocus) PostMessageA(window, kDropFocus, 0, 0);
      return 0;
    case kDropFocus:
      if (GetFocus() == window) SetFocus(nullptr);
      return 0;
    case WM_DESTROY:
      KillTimer(window, kRefreshTimer);
      KillTimer(window, kScenarioTimer);
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool registerClass(HINSTANCE instance) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassA(&windowClass) != 0;
}

HFONT makeFont() {
  return CreateFontA(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
}

HWND createWindow(HINSTANCE instance, const std::string& title, WindowData& data) {
  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&frame, style, FALSE);
  return CreateWindowExA(0, kWindowClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         instance, &data);
}

int messageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageA(&message, nullptr, 0, 0)) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return got == 0 ? static_cast<int>(message.wParam) : -1;
}

int lineHeightOf(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight > 0 ? metrics.tmHeight : 16;
}

}  // namespace

int runMainWindow(Server& server, TimedChanges& changes, const std::string& title, bool noFocus) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HFONT font = makeFont();
  WindowData data{&server, &changes, font, lineHeightOf(font), noFocus, {}};
  if (!registerClass(instance)) return -1;
  HWND window = createWindow(instance, title, data);
  if (window == nullptr) return -1;
  data.shown = currentLines(window, data);
  SetTimer(window, kRefreshTimer, kRefreshMilliseconds, nullptr);
  if (changes.needsTicks()) SetTimer(window, kScenarioTimer, kScenarioMilliseconds, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  const int exitCode = messageLoop();
  DeleteObject(data.font);
  return exitCode;
}

}  // namespace sim
