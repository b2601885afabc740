#pragma once
// Where the game keeps the values this program reads and writes, for each of
// the two supported game versions. This table is the only place that knows a
// game address; everything else names the value it wants.

#include <cstdint>

namespace gamelink {

using Address = std::uint32_t;

// How many bytes an access moves and how the bytes are read back.
struct Field {
  std::int32_t offset;  // from the slot's posX
  int width;            // bytes
  bool isSigned;
};

// The player record: 32 slots, kSlotStride bytes apart, offsets from posX.
namespace player {
inline constexpr Field posX{0x000, 4, true};
inline constexpr Field posY{0x004, 4, true};
inline constexpr Field freezeByte{0x02E, 1, false};
inline constexpr Field hearts{0x032, 4, true};  // the scan reads its first three bytes
inline constexpr Field name{0x03C, 21, false};
inline constexpr Field flyMode{0x07C, 4, true};
inline constexpr Field weapon{0x13C, 4, true};
inline constexpr Field spectatorByte{0x1A0, 1, false};
inline constexpr Field food{0x3C4, 4, true};
inline constexpr Field coins{0x3C8, 4, true};
inline constexpr Field ammo{0x3F8, 4, true};  // nine entries of four bytes
inline constexpr Field shield{0x460, 4, true};
inline constexpr Field spectatorWord{0x464, 4, true};
inline constexpr Field character{0x470, 4, true};
inline constexpr Field inUse{0x580, 4, true};
}  // namespace player

inline constexpr int kSlotCount = 32;
inline constexpr std::int32_t kSlotStride = 1444;
inline constexpr int kAmmoEntries = 9;
inline constexpr int kNameBytes = 21;
inline constexpr int kChatLineBytes = 59;  // bytes 0 to 58 of the chat input line

// The one byte that tells the versions apart: the low byte of e_lfanew in the
// DOS header of the image at 0x400000.
inline constexpr Address kVersionSignature = 0x40003C;
inline constexpr std::uint8_t kSignature123 = 0xC0;
inline constexpr std::uint8_t kSignature124 = 0xE8;

struct AddressSet {
  const char* versionName;
  Address serverRunning;   // 1 byte, nonzero while a server runs
  Address gameMode;        // 4 bytes, 1 to 5 are multiplayer modes
  Address levelWidth;      // 4 bytes at an odd address, in tiles
  Address levelHeight;     // 4 bytes at an odd address, in tiles
  Address idleGlobalFlag;  // 1 byte
  Address chatBuffer;      // the chat input line
  Address letcount;        // 2 bytes
  Address slotBase;        // posX of slot 1
  std::int32_t resetCharacter;  // the character the scan's reset gives a player
};

inline constexpr AddressSet kVersion123{
    "1.23",   0x5A53FC, 0x5A4B68, 0x54942F, 0x54944F, 0x57AA40, 0x58A640, 0x5D012C, 0x5A4EEC, 54};
inline constexpr AddressSet kVersion124{
    "1.24 (TSF)", 0x5C8A1C, 0x5C8188, 0x54F62F, 0x54F64F, 0x59E060, 0x5ADC60, 0x5F374C, 0x5C850C, 55};

// Game modes 1 to 5 are the multiplayer modes.
constexpr bool isMultiplayerMode(std::int32_t gameMode) { return gameMode >= 1 && gameMode <= 5; }

// GameVersion is the selected index of the version list: 0 is "1.23", any
// other value "1.24 (TSF)".
constexpr const AddressSet& addressSet(int gameVersion) {
  return gameVersion == 0 ? kVersion123 : kVersion124;
}

// Field f of slot s (1 to 32).
constexpr Address slotAddress(const AddressSet& set, int slot, const Field& field) {
  return static_cast<Address>(static_cast<std::int64_t>(set.slotBase) +
                              static_cast<std::int64_t>(slot - 1) * kSlotStride + field.offset);
}

// Entry k (0 to 8) of a slot's ammunition: the ammunition of weapon k + 1.
constexpr Address ammoAddress(const AddressSet& set, int slot, int entry) {
  return slotAddress(set, slot, player::ammo) + static_cast<Address>(4 * entry);
}

}  // namespace gamelink
