#include "gamelink/chat_line_copy.h"

#include "gamelink/game_link.h"

namespace quellmark {

std::optional<ChatLineCopy> CopyChatLine(platform::System& system, platform::Handle phandle,
                                         const gamelink::AddressSet& set) {
  ChatLineCopy copy;
  copy.lineAt = set.chatBuffer;
  copy.letcountAt = set.letcount;
  if (!gamelink::ReadGameBytes(system, phandle, copy.lineAt, copy.line) ||
      !gamelink::ReadGameBytes(system, phandle, copy.letcountAt, copy.letcount)) {
    return std::nullopt;
  }
  return copy;
}

bool SameChatLine(const ChatLineCopy& one, const ChatLineCopy& other) {
  return one.lineAt == other.lineAt && one.letcountAt == other.letcountAt &&
         one.line == other.line && one.letcount == other.letcount;
}

bool ChatLineEmpty(const ChatLineCopy& copy) {
  for (std::uint8_t byte : copy.line) {
    if (byte != 0) return false;
  }
  return true;
}

bool PutChatLineBack(platform::System& system, platform::Handle phandle, const ChatLineCopy& copy) {
  const bool line = gamelink::WriteGameBytes(system, phandle, copy.lineAt, copy.line);
  return gamelink::WriteGameBytes(system, phandle, copy.letcountAt, copy.letcount) && line;
}

}  // namespace quellmark
