#pragma once
// What a process holds, for tests that look for growth: its kernel handles,
// its GDI and USER objects, its windows and its committed memory.

#include <windows.h>

#include <string>

namespace e2e {

// What a process holds: its kernel handles (counted in the system's handle
// table where GetProcessHandleCount says nothing, as under Wine), and of the
// window system: its GDI and USER objects as the
// system counts them (Wine does not count them and says 0), its windows with
// their children, and its committed memory, where the bitmaps of its
// backdrops live.
struct Footprint {
  DWORD handles = 0;  // kernel handles
  DWORD gdiObjects = 0;
  DWORD userObjects = 0;
  int windows = 0;
  SIZE_T committed = 0;
};
Footprint footprintOf(DWORD processId);
std::string describe(const Footprint& footprint);

}  // namespace e2e
