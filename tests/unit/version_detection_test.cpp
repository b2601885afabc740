#include "gamelink/version_detection.h"

#include <gtest/gtest.h>

#include "gamelink/address_set.h"
#include "platform/fake/fake_system.h"

namespace {

using platform::FakeSystem;

struct Told {
  std::vector<std::string> texts;
  gamelink::MessageSink sink() {
    return [this](const std::string& text, const std::string& title) {
      texts.push_back(text + " / " + title);
    };
  }
};

struct SignatureCase {
  std::uint8_t signature;
  std::uint8_t expected;
};

TEST(VersionDetectionTest, TheSignatureByteTellsTheVersion) {
  const SignatureCase cases[] = {
      {0xC0, gamelink::kDetected123},  {0xE8, gamelink::kDetected124},
      {0x00, gamelink::kUnknownVersion}, {0x80, gamelink::kUnknownVersion},
      {0xFF, gamelink::kUnknownVersion},
  };
  for (const SignatureCase& c : cases) {
    FakeSystem system;
    const platform::Handle window = system.startGame();
    system.poke8(gamelink::kVersionSignature, c.signature);
    Told told;
    EXPECT_EQ(gamelink::AutoDet(system, window, told.sink()), c.expected) << int{c.signature};
    EXPECT_TRUE(told.texts.empty());
    EXPECT_EQ(system.openHandleCount(), 0);
    EXPECT_EQ(system.handlesOpened(), 1);
  }
}

TEST(VersionDetectionTest, AFailedOpenOrReadOrAVanishedGameIsAnUnknownVersion) {
  for (int fault = 0; fault < 3; ++fault) {
    FakeSystem system;
    const platform::Handle window = system.startGame();
    system.poke8(gamelink::kVersionSignature, 0xE8);
    if (fault == 0) system.faults.openFails = true;
    if (fault == 1) system.faults.readFails = true;
    if (fault == 2) system.faults.vanishAfterCalls = 3;  // gone after the open
    Told told;
    EXPECT_EQ(gamelink::AutoDet(system, window, told.sink()), gamelink::kUnknownVersion);
    EXPECT_TRUE(told.texts.empty());
    EXPECT_EQ(system.openHandleCount(), 0) << "fault " << fault;
  }
}

TEST(VersionDetectionTest, AFailureInsideDetectionSaysOuchAndClosesTheHandle) {
  FakeSystem system;
  const platform::Handle window = system.startGame();
  system.faults.readThrows = true;
  Told told;
  EXPECT_EQ(gamelink::AutoDet(system, window, told.sink()), gamelink::kDetectionFailed);
  EXPECT_EQ(told.texts, (std::vector<std::string>{"Ouch! Error! / Error"}));
  EXPECT_EQ(system.openHandleCount(), 0);
}

}  // namespace
