#include "common/number_text.h"

#include <gtest/gtest.h>

#include "common/runtime_error.h"

namespace {

struct Conversion {
  const char* text;
  std::int64_t expected;  // or the failure number
  bool fails;
};

TEST(NumberTextTest, ConvertsDecimalTextOrFailsWithTheFamiliarNumbers) {
  const Conversion cases[] = {
      {"0", 0, false},           {"5", 5, false},           {" 42 ", 42, false},
      {"-7", -7, false},         {"+3", 3, false},          {"2147483647", 2147483647, false},
      {"-2147483648", INT32_MIN, false},
      {"", 13, true},            {"  ", 13, true},          {"4a", 13, true},
      {"-", 13, true},           {"1 2", 13, true},         {"2147483648", 6, true},
      {"99999999999999999999", 6, true},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.fails) {
      try {
        tk::toLong(c.text);
        ADD_FAILURE() << "converted";
      } catch (const tk::RuntimeError& error) {
        EXPECT_EQ(error.number(), c.expected);
      }
    } else {
      EXPECT_EQ(tk::toLong(c.text), c.expected);
    }
  }
}

TEST(NumberTextTest, ByteRangeIsChecked) {
  EXPECT_EQ(tk::toByte("255"), 255);
  EXPECT_THROW(tk::toByte("256"), tk::RuntimeError);
  EXPECT_THROW(tk::toByte("-1"), tk::RuntimeError);
}

}  // namespace
