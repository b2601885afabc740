#include "tests/e2e/footprint.h"

#include <psapi.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace e2e {

namespace {

BOOL CALLBACK countChild(HWND, LPARAM data) {
  ++*reinterpret_cast<int*>(data);
  return TRUE;
}

// Every window inside it, however deep.
int childWindowsOf(HWND window) {
  int count = 0;
  EnumChildWindows(window, countChild, reinterpret_cast<LPARAM>(&count));
  return count;
}

BOOL CALLBACK countWindowsOf(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<std::pair<DWORD, int>*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->first) search->second += 1 + childWindowsOf(window);
  return TRUE;
}

// The handle table of the whole system, as NtQuerySystemInformation gives it
// (SystemHandleInformation); the process id leads every entry.
struct HandleEntry {
  ULONG processId;
  UCHAR objectType;
  UCHAR flags;
  USHORT handle;
  PVOID object;
  ACCESS_MASK access;
};

DWORD handlesInSystemTable(DWORD processId) {
  using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return 0;
  constexpr ULONG kSystemHandleInformation = 16;
  std::vector<std::uint8_t> table(1 << 22);
  ULONG size = 0;
  if (query(kSystemHandleInformation, table.data(), static_cast<ULONG>(table.size()), &size) != 0) {
    return 0;
  }
  ULONG count = 0;
  std::memcpy(&count, table.data(), sizeof count);
  const std::size_t first = sizeof(ULONG_PTR);  // the count, padded to the entries' alignment
  DWORD mine = 0;
  for (ULONG i = 0; i < count && first + (i + 1) * sizeof(HandleEntry) <= table.size(); ++i) {
    HandleEntry entry;
    std::memcpy(&entry, table.data() + first + i * sizeof(HandleEntry), sizeof entry);
    if ((entry.processId & 0xFFFF) == (processId & 0xFFFF)) ++mine;
  }
  return mine;
}

}  // namespace

Footprint footprintOf(DWORD processId) {
  Footprint print;
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (process == nullptr) return print;
  if (!GetProcessHandleCount(process, &print.handles) || print.handles == 0) {
    print.handles = handlesInSystemTable(processId);
  }
  print.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
  print.userObjects = GetGuiResources(process, GR_USEROBJECTS);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, &memory, sizeof memory)) print.committed = memory.PagefileUsage;
  CloseHandle(process);
  std::pair<DWORD, int> search{processId, 0};
  EnumWindows(countWindowsOf, reinterpret_cast<LPARAM>(&search));
  print.windows = search.second;
  return print;
}

std::string describe(const Footprint& print) {
  return std::to_string(print.handles) + " handles, " + std::to_string(print.gdiObjects) +
         " GDI, " + std::to_string(print.userObjects) + " USER, " + std::to_string(print.windows) +
         " windows, " + std::to_string(print.committed / 1024) + " KB";
}

}  // namespace e2e
