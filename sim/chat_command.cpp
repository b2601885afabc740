#include "sim/chat_command.h"

#include <vector>

#include "gamelink/address_set.h"
#include "sim/number_text.h"

namespace sim {
namespace {

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> found;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t stop = line.find(' ', start);
    found.push_back(line.substr(start, stop - start));
    at = stop;
  }
  return found;
}

ChatCommand::Kind kindOf(std::string_view verb) {
  if (verb == "kick") return ChatCommand::Kind::kKick;
  if (verb == "ban") return ChatCommand::Kind::kBan;
  return ChatCommand::Kind::kUnknown;
}

}  // namespace

ChatCommand parseChatCommand(std::string_view line) {
  const std::vector<std::string_view> parts = words(line);
  if (parts.empty()) return {};
  const ChatCommand::Kind kind = kindOf(parts[0]);
  const auto slot = parts.size() == 2 ? parseDecimal(parts[1]) : std::nullopt;
  if (kind == ChatCommand::Kind::kUnknown || !slot || *slot < 1 || *slot > gamelink::kSlotCount) {
    return {ChatCommand::Kind::kUnknown, 0};
  }
  return {kind, static_cast<int>(*slot)};
}

}  // namespace sim
