#include "sim/byte_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteText, HexTextIsTwoLowercaseDigitsPerByte) {
  EXPECT_EQ(sim::hexText(Bytes{}), "");
  EXPECT_EQ(sim::hexText(Bytes{0x00, 0x0A, 0xA7, 0xFF, 0x20}), "000aa7ff20");
}

TEST(ByteText, BytesOfHexTakesEitherCaseAndRefusesTheRest) {
  EXPECT_EQ(sim::bytesOfHex("A7a77C00"), (Bytes{0xA7, 0xA7, 0x7C, 0x00}));
  EXPECT_EQ(sim::bytesOfHex(sim::hexText(Bytes{1, 254})), (Bytes{1, 254}));
  const char* bad[] = {"", "A", "A7A", "G0", "-1", "0x", " 7", "7 "};
  for (const char* text : bad) EXPECT_FALSE(sim::bytesOfHex(text)) << '"' << text << '"';
}

}  // namespace
