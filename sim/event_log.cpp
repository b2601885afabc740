#include "sim/event_log.h"

namespace sim {

std::string eventLine(const Event& event) {
  std::string line = std::to_string(event.ms) + ' ' + event.kind;
  for (const std::string& operand : event.operands) {
    line += ' ';
    line += operand;
  }
  return line;
}

// Binary mode: the line ends in "\n" alone on every system.
EventLogFile::EventLogFile(const std::string& path) : file_(std::fopen(path.c_str(), "ab")) {}

EventLogFile::~EventLogFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void EventLogFile::write(const Event& event) {
  if (file_ == nullptr) return;
  const std::string line = eventLine(event) + '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

}  // namespace sim
