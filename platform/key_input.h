#pragma once
// One keyboard event as SendInput takes it: the virtual key, the keyboard's
// scan code for it and the event's flags (0 for a press).

#include <cstdint>

namespace platform {

inline constexpr int kVkReturn = 0x0D;
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkMenu = 0x12;  // Alt
inline constexpr int kVkLeftWindows = 0x5B;
inline constexpr int kVkRightWindows = 0x5C;
inline constexpr std::uint32_t kKeyEventKeyUp = 0x2;

struct KeyInput {
  std::uint16_t virtualKey = 0;
  std::uint16_t scanCode = 0;
  std::uint32_t flags = 0;
  friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

}  // namespace platform
