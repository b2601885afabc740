#include "ui/kept_notices.h"

#include <algorithm>

namespace quellmark {

namespace {

constexpr const char* kUnpressedAdvice = " Keep the desktop unlocked and connected while you host.";
// What a notice's names need at least: a count of them ("and 99 more").
constexpr std::size_t kLeastNames = 12;

std::string nameWithCount(const NamedCount& entry) {
  if (entry.second == 1) return entry.first;
  return entry.first + " (" + std::to_string(entry.second) + ")";
}

std::string unpressedHead(int count, const std::string& action) {
  return "While the desktop was locked, Quellmark reset " + std::to_string(count) +
         (count == 1 ? " cheater" : " cheaters") + " but could not " + action +
         (count == 1 ? " that player: " : " them: ");
}

std::string joinedNames(const std::vector<NamedCount>& names) {
  std::string joined;
  for (const NamedCount& entry : names) {
    joined += (joined.empty() ? "" : ", ") + nameWithCount(entry);
  }
  return joined;
}

// " (23:10)", or " (23:10 to 23:42)" for events over more than one minute.
std::string when(int firstMinute, int lastMinute) {
  if (firstMinute == lastMinute) return " (" + ClockTime(firstMinute) + ")";
  return " (" + ClockTime(firstMinute) + " to " + ClockTime(lastMinute) + ")";
}

std::string unpressedTail() {
  return std::string(".") + kUnpressedAdvice;
}

}  // namespace

std::string ClockTime(int minuteOfDay) {
  const int hour = minuteOfDay / 60 % 24;
  const int minute = minuteOfDay % 60;
  std::string text;
  if (hour < 10) text += '0';
  text += std::to_string(hour);
  text += minute < 10 ? ":0" : ":";
  text += std::to_string(minute);
  return text;
}

std::string FittedNames(const std::vector<NamedCount>& names, std::size_t room) {
  std::string all = joinedNames(names);
  if (all.size() <= room) return all;
  // Some will be counted, not named: each name must leave room for the count.
  std::string fitted;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string next = (i == 0 ? "" : ", ") + nameWithCount(names[i]);
    const std::size_t left = names.size() - i - 1;
    // Room for this name, and for the count of those after it if they will not fit.
    const std::string more = left == 0 ? "" : " and " + std::to_string(left) + " more";
    if (fitted.size() + next.size() + more.size() > room) {
      // Not even one name: the count alone.
      if (i == 0) {
        return std::to_string(names.size()) + (names.size() == 1 ? " player" : " players");
      }
      fitted += " and " + std::to_string(names.size() - i) + " more";
      break;
    }
    fitted += next;
  }
  return fitted;
}

void CountName(std::vector<NamedCount>& names, const std::string& name) {
  for (auto& entry : names) {
    if (entry.first == name) {
      ++entry.second;
      return;
    }
  }
  names.emplace_back(name, 1);
}

int CountOfNames(const std::vector<NamedCount>& names) {
  int count = 0;
  for (const auto& entry : names) count += entry.second;
  return count;
}

std::string UnpressedNotice(const std::vector<NamedCount>& names, const std::string& action,
                            std::size_t limit) {
  const std::string head = unpressedHead(CountOfNames(names), action);
  const std::string tail = unpressedTail();
  const std::size_t fixed = head.size() + tail.size();
  return head + FittedNames(names, fixed < limit ? limit - fixed : 0) + tail;
}

KeptNotices::Notice& KeptNotices::noticeFor(bool unpressed, const std::string& action,
                                            const std::string& why, const std::string& advice,
                                            int minute) {
  for (Notice& notice : notices_) {
    if (notice.unpressed == unpressed && notice.action == action && notice.why == why) {
      notice.lastMinute = minute;
      ++notice.changes;
      return notice;
    }
  }
  notices_.push_back({unpressed, action, why, advice, {}, minute, minute, nextSerial_++, 0});
  return notices_.back();
}

void KeptNotices::keepUnpunished(const std::string& action, const std::string& name,
                                 const std::string& why, const std::string& advice, int minute) {
  CountName(noticeFor(false, action, why, advice, minute).names, name);
}

void KeptNotices::keepUnpressed(const std::string& action, const std::vector<NamedCount>& names,
                                int minute) {
  Notice& notice = noticeFor(true, action, "", "", minute);
  for (const NamedCount& entry : names) {
    for (int k = 0; k < entry.second; ++k) CountName(notice.names, entry.first);
  }
}

std::string KeptNotices::head(const Notice& notice) {
  if (notice.unpressed) return unpressedHead(CountOfNames(notice.names), notice.action);
  return "Could not " + notice.action + " ";
}

std::string KeptNotices::tail(const Notice& notice) {
  const std::string at = when(notice.firstMinute, notice.lastMinute);
  if (notice.unpressed) return unpressedTail() + at;
  return ": " + notice.why + ". " + notice.advice + at;
}

// A notice's own words, and a space before it.
std::size_t KeptNotices::wordsOf(const Notice& notice) {
  return head(notice).size() + tail(notice).size() + 1;
}

// A notice that cannot have its words and a count of its names is left out
// whole, the oldest first.
std::size_t KeptNotices::firstThatFits(std::size_t limit) const {
  std::vector<std::size_t> words;
  std::size_t allWords = 0;
  for (const Notice& notice : notices_) {
    words.push_back(wordsOf(notice));
    allWords += words.back();
  }
  std::size_t first = 0;
  const auto least = [&] { return allWords + (notices_.size() - first) * kLeastNames; };
  while (first + 1 < notices_.size() && least() > limit + 1) allWords -= words[first++];
  return first;
}

// The room left beside the notices' own words is shared out among their
// names, what one leaves unused going to the next.
std::string KeptNotices::text(std::size_t limit) const {
  const std::size_t first = firstThatFits(limit);
  std::size_t allWords = 0;
  for (std::size_t i = first; i < notices_.size(); ++i) {
    allWords += wordsOf(notices_[i]);
  }
  std::string text;
  for (std::size_t i = first; i < notices_.size(); ++i) {
    const Notice& notice = notices_[i];
    const std::string separator = text.empty() ? "" : " ";
    allWords -= wordsOf(notice);
    const std::size_t used =
        text.size() + separator.size() + head(notice).size() + tail(notice).size() + allWords;
    const std::size_t free = used < limit ? limit - used : 0;
    const std::size_t room = free / (notices_.size() - i);
    text += separator + head(notice) + FittedNames(notice.names, room) + tail(notice);
  }
  return text;
}

std::string KeptNotices::show(std::size_t limit) {
  shown_.clear();
  for (std::size_t i = firstThatFits(limit); i < notices_.size(); ++i) {
    shown_.push_back({notices_[i].serial, notices_[i].changes});
  }
  return text(limit);
}

void KeptNotices::dismissShown() {
  std::erase_if(notices_, [this](const Notice& notice) {
    return std::ranges::any_of(shown_, [&notice](const Shown& shown) {
      return shown.serial == notice.serial && shown.changes == notice.changes;
    });
  });
  shown_.clear();
}

}  // namespace quellmark
