#pragma once
// Whether the session is connected, from what WTSQuerySessionInformation
// answered for WTSConnectState: kept apart from the call, which fails under
// Wine, so that the rule is tested on its own.

#include <cstddef>
#include <cstdint>

namespace platform {

// The states of WTS_CONNECTSTATE_CLASS that the rule tells apart; the Win32
// back end holds them against the system's own.
inline constexpr int kWtsActive = 0;
inline constexpr int kWtsConnected = 1;
inline constexpr int kWtsDisconnected = 4;

// The answer as the call gave it: whether it succeeded, the bytes it handed
// back, and the state in them where there were enough.
struct ConnectStateAnswer {
  bool queried = false;
  std::size_t bytes = 0;
  int state = kWtsActive;
};

// Only a session the system says is disconnected is away. A failed query or
// an answer too short to hold a state says nothing, and the host is taken to
// be there: a kick given up for nothing would let a cheater stay.
constexpr bool sessionConnectedFrom(const ConnectStateAnswer& answer) {
  if (!answer.queried || answer.bytes < sizeof(std::int32_t)) return true;
  return answer.state != kWtsDisconnected;
}

}  // namespace platform
