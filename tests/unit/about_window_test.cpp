#include <gtest/gtest.h>

#include "tests/unit/program_fixture.h"

namespace quellmark::testing {
namespace {

class AboutWindowTest : public ProgramTest {
 protected:
  void open() {
    form1.show();
    toolkit.onModal = [](tk::Form&) {};  // stays open; the test drives the clock
    form1.Command3.click();
  }
  // Runs the ticker through one line: the wait, then one typing tick per
  // character and one for the trailing blank.
  void typeLine(std::size_t length) {
    toolkit.advance(3000);
    toolkit.advance(static_cast<std::int64_t>(10 * (length + 1)));
  }
};

TEST_F(AboutWindowTest, BeepsAndTypesTheFirstLineAfterThreeSeconds) {
  open();
  EXPECT_EQ(toolkit.beeps(), 1);
  EXPECT_EQ(form2.caption(), "About Project Quellmark");
  toolkit.advance(2999);
  EXPECT_EQ(form2.caption(), "About Project Quellmark");
  toolkit.advance(1);
  EXPECT_EQ(form2.caption(), "");
  toolkit.advance(10);
  EXPECT_EQ(form2.caption(), "H");
  toolkit.advance(40);
  EXPECT_EQ(form2.caption(), "Hello");
  toolkit.advance(10 * 21);  // the rest of the 25 characters and the blank
  EXPECT_EQ(form2.caption(), "Hello and welcome to PQM! ");
  toolkit.advance(2999);
  EXPECT_EQ(form2.caption(), "Hello and welcome to PQM! ");
  toolkit.advance(1);
  EXPECT_EQ(form2.caption(), "");
}

TEST_F(AboutWindowTest, AnEmptyLineShowsOneBlankForThreeSeconds) {
  open();
  for (int line = 1; line <= 5; ++line) typeLine(std::string(kCreditLines[line - 1]).size());
  toolkit.advance(3000);
  EXPECT_EQ(form2.caption(), "");
  toolkit.advance(10);
  EXPECT_EQ(form2.caption(), " ");
  EXPECT_FALSE(form2.Timer1.enabled());
  toolkit.advance(2999);
  EXPECT_EQ(form2.caption(), " ");
}

TEST_F(AboutWindowTest, AfterTheLastLineTheTitleReturnsAndTheTickerStops) {
  open();
  for (int line = 1; line <= kCreditLineCount; ++line) {
    typeLine(std::string(kCreditLines[line - 1]).size());
  }
  EXPECT_EQ(form2.caption(), std::string(kCreditLines[32]) + " ");
  toolkit.advance(3000);
  EXPECT_EQ(form2.caption(), "About Project Quellmark");
  EXPECT_FALSE(form2.Timer1.enabled());
  EXPECT_FALSE(form2.Timer2.enabled());
  toolkit.advance(60000);
  EXPECT_EQ(form2.caption(), "About Project Quellmark");
}

TEST_F(AboutWindowTest, ClosingMidLineStopsAndReopeningStartsAfresh) {
  open();
  toolkit.advance(3050);
  EXPECT_EQ(form2.caption(), "Hello");
  form2.Command1.click();
  EXPECT_FALSE(form2.loaded());
  toolkit.advance(10000);

  open();
  EXPECT_EQ(toolkit.beeps(), 2);
  EXPECT_EQ(form2.caption(), "About Project Quellmark");
  EXPECT_EQ(form2.cntTXT.text(), "0");
  toolkit.advance(3010);
  EXPECT_EQ(form2.caption(), "H");
}

TEST_F(AboutWindowTest, TheCreditsHaveTheirFixedLines) {
  EXPECT_STREQ(kCreditLines[0], "Hello and welcome to PQM!");
  EXPECT_STREQ(kCreditLines[31], "\"It's easy when you know how.\"");
  for (int empty : {6, 10, 13, 19, 23, 29}) EXPECT_STREQ(kCreditLines[empty - 1], "") << empty;
}

}  // namespace
}  // namespace quellmark::testing
