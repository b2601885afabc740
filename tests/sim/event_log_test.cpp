#include "sim/event_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

TEST(EventLog, LineIsTimeKindAndOperandsApartBySingleSpaces) {
  EXPECT_EQ(sim::eventLine({1234, "kick", {"2", "50"}}), "1234 kick 2 50");
  EXPECT_EQ(sim::eventLine({0, "drift", {}}), "0 drift");
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(EventLog, FileGetsEachLineAtOnceAndKeepsWhatWasThere) {
  const std::string path = testing::TempDir() + "sim_event_log_test.log";
  std::remove(path.c_str());
  {
    sim::EventLogFile first(path);
    ASSERT_TRUE(first.isOpen());
    first.write({5, "drift", {}});
  }
  {
    sim::EventLogFile log(path);
    log.write({7, "heal", {"3", "5"}});
    // Read while the log is still open: nothing waits in a buffer.
    EXPECT_EQ(contentsOf(path), "5 drift\n7 heal 3 5\n");
  }
  std::remove(path.c_str());
}

TEST(EventLog, AFileThatCannotBeOpenedSaysSo) {
  sim::EventLogFile log(testing::TempDir() + "no such folder/x/y.log");
  EXPECT_FALSE(log.isOpen());
  log.write({1, "drift", {}});
}

}  // namespace
