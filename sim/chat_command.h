#pragma once
// The server commands the stand-in understands on its chat line.

#include <string_view>

namespace sim {

struct ChatCommand {
  enum class Kind { kNone, kKick, kBan, kUnknown };
  Kind kind = Kind::kNone;
  int slot = 0;  // 1 to 32 for kKick and kBan
};

// "kick N" or "ban N" with N from 1 to 32, words apart by spaces, spaces
// around allowed. An empty or all-space line is kNone; anything else kUnknown.
ChatCommand parseChatCommand(std::string_view line);

}  // namespace sim
