// Whether the session is connected, from the system's answer for its connect
// state: Wine's query always fails, so the rule is held here against every
// answer Windows can give.

#include "platform/connect_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quellmark::testing {
namespace {

struct ConnectStateCase {
  const char* what;
  platform::ConnectStateAnswer answer;
  bool connected;
};

constexpr std::size_t kStateBytes = sizeof(std::int32_t);

constexpr ConnectStateCase kConnectStateCases[] = {
    {"active", {true, kStateBytes, platform::kWtsActive}, true},
    {"connected, not yet logged on", {true, kStateBytes, platform::kWtsConnected}, true},
    {"disconnected", {true, kStateBytes, platform::kWtsDisconnected}, false},
    {"an answer too short for a state", {true, kStateBytes - 1, platform::kWtsDisconnected}, true},
    {"a failed query", {false, 0, platform::kWtsDisconnected}, true},
};

TEST(ConnectState, OnlyASessionTheSystemSaysIsDisconnectedIsAway) {
  for (const ConnectStateCase& c : kConnectStateCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::sessionConnectedFrom(c.answer), c.connected);
  }
}

}  // namespace
}  // namespace quellmark::testing
