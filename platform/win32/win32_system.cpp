#include "platform/win32/win32_system.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// Window and kernel handles fit in 32 bits on 64-bit Windows too; the program
// keeps them as signed 32-bit numbers, so widen by sign extension.
HWND toWindow(Handle handle) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(handle)); }
HANDLE toKernel(Handle handle) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(handle)); }
Handle fromPointer(const void* pointer) {
  return static_cast<Handle>(reinterpret_cast<INT_PTR>(pointer));
}
LPVOID toAddress(std::uint32_t address) {
  return reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(address));
}

}  // namespace

Handle Win32System::findWindow(const char* className, const char* caption) {
  return fromPointer(FindWindowA(className, caption));
}

std::uint32_t Win32System::windowProcessId(Handle window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(toWindow(window), &processId);
  return processId;
}

Handle Win32System::foregroundWindow() { return fromPointer(GetForegroundWindow()); }

bool Win32System::setForegroundWindow(Handle window) {
  return SetForegroundWindow(toWindow(window)) != FALSE;
}

bool Win32System::bringWindowToTop(Handle window) {
  return BringWindowToTop(toWindow(window)) != FALSE;
}

bool Win32System::showWindowAsync(Handle window, int command) {
  return ShowWindowAsync(toWindow(window), command) != FALSE;
}

Handle Win32System::openProcess(std::uint32_t access, bool inheritHandle,
                                std::uint32_t processId) {
  HANDLE process = OpenProcess(access, inheritHandle ? TRUE : FALSE, processId);
  // Read at once: any later call may set the thread's error anew.
  openError_ = process == nullptr ? GetLastError() : 0;
  return fromPointer(process);
}

std::uint32_t Win32System::ownProcessId() {
  return GetCurrentProcessId();
}

bool Win32System::readProcessMemory(Handle process, std::uint32_t address, void* buffer,
                                    std::size_t size, std::size_t* count) {
  SIZE_T moved = 0;
  const BOOL ok = ReadProcessMemory(toKernel(process), toAddress(address), buffer, size, &moved);
  if (count != nullptr) *count = moved;
  return ok != FALSE;
}

bool Win32System::writeProcessMemory(Handle process, std::uint32_t address, const void* data,
                                     std::size_t size, std::size_t* count) {
  SIZE_T moved = 0;
  const BOOL ok = WriteProcessMemory(toKernel(process), toAddress(address), data, size, &moved);
  if (count != nullptr) *count = moved;
  return ok != FALSE;
}

bool Win32System::closeHandle(Handle handle) { return CloseHandle(toKernel(handle)) != FALSE; }

std::uint32_t Win32System::sendInput(std::span<const KeyInput> keys) {
  std::vector<INPUT> inputs(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = keys[i].virtualKey;
    inputs[i].ki.wScan = keys[i].scanCode;
    inputs[i].ki.dwFlags = keys[i].flags;
  }
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool Win32System::keyDown(int virtualKey) {
  // The top bit says the key is down now; the lowest bit is not to be trusted.
  return (static_cast<unsigned short>(GetAsyncKeyState(virtualKey)) & 0x8000u) != 0;
}

std::uint16_t Win32System::scanCodeOf(int virtualKey) {
  return static_cast<std::uint16_t>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
}

bool Win32System::notifyIcon(std::uint32_t message, const TrayRecord& record) {
  // The system's own record is wider where pointers are 64 bits; carry the
  // same values over and tell the shell the original size on 32-bit systems.
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  data.cbSize = sizeof(void*) == 4 ? record.cbSize : NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = toWindow(record.hWnd);
  data.uID = record.uID;
  data.uFlags = record.uFlags;
  data.uCallbackMessage = record.uCallbackMessage;
  data.hIcon = reinterpret_cast<HICON>(static_cast<INT_PTR>(record.hIcon));
  static_assert(sizeof data.szTip >= sizeof record.szTip);
  std::memcpy(data.szTip, record.szTip.data(), record.szTip.size());
  return Shell_NotifyIconA(message, &data) != FALSE;
}

namespace {

// Copies the text into the record's field, cut to fit with its zero.
template <std::size_t N>
void copyField(char (&field)[N], const std::string& text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

}  // namespace

bool Win32System::showBalloon(const BalloonRecord& balloon) {
  // The balloon's fields came with the second form of the record; the shell
  // takes their size from cbSize.
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = toWindow(balloon.hWnd);
  data.uID = balloon.uID;
  data.uFlags = balloon.uFlags;
  copyField(data.szInfoTitle, balloon.szInfoTitle);
  copyField(data.szInfo, balloon.szInfo);
  data.uTimeout = 10000;  // ignored since Vista, where the system decides
  data.dwInfoFlags = balloon.dwInfoFlags;
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

bool Win32System::flashWindow(Handle window, std::uint32_t flags) {
  FLASHWINFO flash{sizeof(FLASHWINFO), toWindow(window), flags, 0, 0};
  return FlashWindowEx(&flash) != FALSE;
}

void Win32System::seedRandomFromClock() {
  randomState_ = static_cast<unsigned int>(GetTickCount()) | 1u;
}

double Win32System::nextRandom() {
  // A small linear congruential generator is all a random shield colour needs.
  randomState_ = randomState_ * 1103515245u + 12345u;
  return static_cast<double>((randomState_ >> 8) & 0xFFFFFF) / 16777216.0;
}

}  // namespace platform
