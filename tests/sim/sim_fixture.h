#pragma once
// A stand-in server on plain memory, with a clock the test moves and the
// events it logged kept as lines.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sim/event_log.h"
#include "sim/fixed_region.h"
#include "sim/server.h"

namespace simtest {

class SimFixture : public testing::Test {
 protected:
  explicit SimFixture(const gamelink::AddressSet& set = gamelink::kVersion124)
      : set_(set), bytes_(sim::kNeededEnd - sim::kNeededBegin), memory_(sim::kNeededBegin, bytes_) {
    server_.onEvent([this](const sim::Event& event) { events_.push_back(sim::eventLine(event)); });
  }

  // As the tool does it from outside: straight into memory, past the server.
  void poke(gamelink::Address address, int width, std::int64_t value) {
    memory_.write(address, width, value);
  }
  void pokeField(int slot, const gamelink::Field& field, std::int64_t value) {
    poke(gamelink::slotAddress(set_, slot, field), field.width, value);
  }
  void type(const char* line) {
    memory_.writeBytes(set_.chatBuffer,
                       {reinterpret_cast<const std::uint8_t*>(line), std::strlen(line)});
    server_.submitChatLine();
  }
  // The events logged since the last call.
  std::vector<std::string> takeEvents() { return std::exchange(events_, {}); }

  const gamelink::AddressSet& set_;
  std::int64_t now_ = 0;
  std::vector<std::uint8_t> bytes_;
  sim::GameMemory memory_;
  sim::Server server_{memory_, set_, [this] { return now_; }};
  std::vector<std::string> events_;
};

}  // namespace simtest
