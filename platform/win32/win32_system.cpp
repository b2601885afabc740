#include "platform/win32/win32_system.h"

#include <windows.h>

#include <vector>

#include "platform/win32/handles.h"

namespace platform {

using win32::fromPointer;
using win32::toAddress;
using win32::toKernel;
using win32::toWindow;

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

// The commands the program shows its windows with, as the system numbers them.
static_assert(kSwRestore == SW_RESTORE && kSwShowMinNoActive == SW_SHOWMINNOACTIVE);

bool Win32System::showWindowAsync(Handle window, int command) {
  return ShowWindowAsync(toWindow(window), command) != FALSE;
}

bool Win32System::windowMinimized(Handle window) { return IsIconic(toWindow(window)) != FALSE; }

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

void Win32System::seedRandomFromClock() {
  randomState_ = static_cast<unsigned int>(GetTickCount()) | 1u;
}

double Win32System::nextRandom() {
  // A small linear congruential generator is all a random shield colour needs.
  randomState_ = randomState_ * 1103515245u + 12345u;
  return static_cast<double>((randomState_ >> 8) & 0xFFFFFF) / 16777216.0;
}

}  // namespace platform
