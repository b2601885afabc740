#pragma once
// The notices the host has not yet read, kept until he dismisses them, with
// no text lost: the names of the cheaters of one kind of notice are merged,
// each with how often, as many as fit the room given, the rest counted; each
// says the clock time of its first and its last event.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quellmark {

// A player's name and how often he was named.
using NamedCount = std::pair<std::string, int>;

// "Spaz (2), Jazz" with as many names as the room takes, and "and 3 more"
// for those after; the count of the rest is always told, and where not one
// name fits, the count alone ("5 players"). Names that all fit need no room
// for a count.
std::string FittedNames(const std::vector<NamedCount>& names, std::size_t room);
// A minute of the day as the clock shows it: "23:10".
std::string ClockTime(int minuteOfDay);
void CountName(std::vector<NamedCount>& names, const std::string& name);
int CountOfNames(const std::vector<NamedCount>& names);

// "While the desktop was locked, Quellmark reset ..." for these names.
std::string UnpressedNotice(const std::vector<NamedCount>& names, const std::string& action,
                            std::size_t limit);

class KeptNotices {
 public:
  // A kick that could not be pressed: "Could not " action name ": " why ". "
  // advice, at that minute of the day.
  void keepUnpunished(const std::string& action, const std::string& name, const std::string& why,
                      const std::string& advice, int minute);
  // The kicks a locked desktop kept from being pressed, the last at that minute.
  void keepUnpressed(const std::string& action, const std::vector<NamedCount>& names, int minute);
  bool empty() const { return notices_.empty(); }
  // Every notice kept, in the order they first came, within the limit: one
  // that does not fit is left out whole, the oldest first.
  std::string text(std::size_t limit) const;
  // The same text, shown to the host: what it holds is what a dismissal reads.
  std::string show(std::size_t limit);
  // The host dismissed what he was shown: the notices the text held, as it
  // held them, go. One left out, or grown since, stays for the next look.
  void dismissShown();

 private:
  struct Notice {
    bool unpressed = false;
    std::string action;
    std::string why;
    std::string advice;
    std::vector<NamedCount> names;
    int firstMinute = 0;
    int lastMinute = 0;
    std::uint64_t serial = 0;  // which notice, whatever goes before it
    int changes = 0;           // how often it grew since it came
  };
  // A notice as the host was shown it.
  struct Shown {
    std::uint64_t serial;
    int changes;
  };
  Notice& noticeFor(bool unpressed, const std::string& action, const std::string& why,
                    const std::string& advice, int minute);
  static std::string head(const Notice& notice);
  static std::string tail(const Notice& notice);
  static std::size_t wordsOf(const Notice& notice);
  std::size_t firstThatFits(std::size_t limit) const;

  std::vector<Notice> notices_;
  std::vector<Shown> shown_;
  std::uint64_t nextSerial_ = 0;
};

}  // namespace quellmark
