// The Windows entry point: the real system services and the real windows.

#include <windows.h>

#include "app/program.h"
#include "platform/win32/win32_system.h"
#include "toolkit/win32/win32_backend.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  platform::Win32System system;
  tk::Win32Backend toolkit(instance);
  quellmark::Program program(toolkit, system);
  if (!quellmark::Main(program)) return 0;
  return toolkit.runMessageLoop();
}
