#include "tests/e2e/standin_log.h"

#include <windows.h>

#include <charconv>
#include <cstdio>
#include <sstream>

#include "tests/e2e/desktop_driver.h"

namespace e2e {
namespace {

std::string contentsOf(const std::string& path) {
  std::string text;
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
    std::fclose(in);
  }
  return text;
}

bool parseLine(const std::string& line, StandinEvent& event) {
  std::istringstream words(line);
  std::string time;
  if (!(words >> time >> event.kind)) return false;
  const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), event.ms);
  if (error != std::errc{} || end != time.data() + time.size()) return false;
  std::string operand;
  while (words >> operand) event.operands.push_back(operand);
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<StandinEvent> readStandinLog(const std::string& path) {
  const std::string text = contentsOf(path);
  std::vector<StandinEvent> events;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    StandinEvent event;
    if (parseLine(text.substr(start, end - start), event)) events.push_back(std::move(event));
  }
  return events;
}

std::vector<StandinEvent> eventsOfKind(const std::vector<StandinEvent>& events,
                                       const std::string& kind) {
  std::vector<StandinEvent> found;
  for (const StandinEvent& event : events) {
    if (event.kind == kind) found.push_back(event);
  }
  return found;
}

std::set<std::uint32_t> changedAddresses(const std::vector<StandinEvent>& events) {
  std::set<std::uint32_t> addresses;
  for (const StandinEvent& event : eventsOfKind(events, "changed")) {
    if (event.operands.empty() || event.operands[0].rfind("0x", 0) != 0) continue;
    const std::string& text = event.operands[0];
    std::uint32_t address = 0;
    const auto [end, error] =
        std::from_chars(text.data() + 2, text.data() + text.size(), address, 16);
    if (error == std::errc{} && end == text.data() + text.size()) addresses.insert(address);
  }
  return addresses;
}

std::vector<std::uint8_t> hexBytes(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  if (hex.size() % 2 != 0) return {};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]);
    const int low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return {};
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::string freshLogPath(const std::string& fileName) {
  const std::string path = artifactPath(fileName);
  DeleteFileA(path.c_str());
  return path;
}

std::vector<StandinEvent> waitForEvents(const std::string& path, const std::string& kind,
                                        std::size_t count, std::chrono::milliseconds timeout) {
  std::vector<StandinEvent> found;
  waitUntil(
      [&] {
        found = eventsOfKind(readStandinLog(path), kind);
        return found.size() >= count;
      },
      timeout);
  return found;
}

}  // namespace e2e
