#pragma once
// What the game's chat input line held before the punishment wrote its
// command into it: letcount and bytes 0 to 58, with where they lie. A command
// that no Enter submits must not stay behind, or the host's next Enter in the
// game sends it, against whoever holds that slot by then.

#include <array>
#include <cstdint>
#include <optional>

#include "gamelink/address_set.h"
#include "platform/system.h"

namespace quellmark {

struct ChatLineCopy {
  gamelink::Address lineAt = 0;
  gamelink::Address letcountAt = 0;
  std::array<std::uint8_t, gamelink::kChatLineBytes> line{};
  std::array<std::uint8_t, 2> letcount{};
};

// One read each of the line and of letcount; none when either failed.
std::optional<ChatLineCopy> CopyChatLine(platform::System& system, platform::Handle phandle,
                                         const gamelink::AddressSet& set);

// Every byte of the line and of letcount alike, wherever they lie.
bool SameChatLine(const ChatLineCopy& one, const ChatLineCopy& other);

// No byte of the line set: nothing typed, or a line the game has submitted.
bool ChatLineEmpty(const ChatLineCopy& copy);

// The line first, then letcount, the reverse of the command's order; false
// when not all of it landed.
bool PutChatLineBack(platform::System& system, platform::Handle phandle, const ChatLineCopy& copy);

}  // namespace quellmark
