#pragma once
// The notification-area icon record in its original 88-byte single-byte form:
// six 32-bit fields and a 64-byte tip. The Win32 back end widens it to the
// system's own record where pointers are 64 bits wide.

#include <array>
#include <cstdint>

namespace platform {

struct TrayRecord {
  std::uint32_t cbSize = 0;
  std::int32_t hWnd = 0;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  std::int32_t hIcon = 0;
  std::array<char, 64> szTip{};
};
static_assert(sizeof(TrayRecord) == 88);

}  // namespace platform
