#pragma once
// What the stand-in did and saw, one line per event, for the tests that run
// beside it: "<ms> <kind> <operand> ...", the milliseconds counted from the
// stand-in's start.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace sim {

struct Event {
  std::int64_t ms;
  std::string kind;
  std::vector<std::string> operands;
};

using EventSink = std::function<void(const Event&)>;

// The line without its line break; parts apart by single spaces.
std::string eventLine(const Event& event);

// Appends each event to a file and flushes it at once, so a reader sees the
// line while the stand-in runs on.
class EventLogFile {
 public:
  explicit EventLogFile(const std::string& path);
  ~EventLogFile();
  EventLogFile(const EventLogFile&) = delete;
  EventLogFile& operator=(const EventLogFile&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  void write(const Event& event);

 private:
  std::FILE* file_;
};

}  // namespace sim
