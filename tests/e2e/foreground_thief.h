#pragma once
// Another program the host works in, for the end-to-end tests: a window of
// the test's own that keeps the foreground.

#include <windows.h>

#include <atomic>
#include <thread>

#include "tests/e2e/desktop_driver.h"

namespace e2e {

// A window of the test's own that keeps taking the foreground back while it
// lives, as another program the host works in would hold it. Made, it is in
// front (however long a busy machine takes to bring it there).
class ForegroundThief {
 public:
  ForegroundThief() : thread_([this] { run(); }) {
    waitUntil([this] {
      HWND window = window_.load();
      return window != nullptr && GetForegroundWindow() == window;
    });
  }
  ~ForegroundThief() {
    PostThreadMessageA(threadId_.load(), WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_.load(); }
  // Key messages that reached its window.
  int keysTyped() const { return keysTyped_.load(); }

 private:
  void run() {
    threadId_ = GetCurrentThreadId();
    HWND window = CreateWindowExA(0, "STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  40, 40, 300, 120, nullptr, nullptr, nullptr, nullptr);
    SetTimer(window, 1, 10, nullptr);
    window_ = window;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      if (message.message == WM_TIMER) SetForegroundWindow(window);
      if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ++keysTyped_;
      DispatchMessageA(&message);
    }
    DestroyWindow(window);
  }
  std::atomic<DWORD> threadId_{0};
  std::atomic<HWND> window_{nullptr};
  std::atomic<int> keysTyped_{0};
  std::thread thread_;
};

}  // namespace e2e
