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

TEST_F(AboutWindowTest, TheCreditsHaveTheirThirtyThreeLines) {
  // null: a line of our own wording (the author's handle, group, contacts,
  // site, greetings and signature), which must say something.
  const char* const credits[] = {
      "Hello and welcome to PQM!",
      "Project Quellmark v1.1!",
      "The anti-cheating tool for JJ2",
      nullptr,
      nullptr,
      "",
      "Please report bugs and errors.",
      nullptr,
      nullptr,
      "",
      "Visit my site for the latest version.",
      nullptr,
      "",
      "If you have any questions about PQM",
      "feel free to contact me and ask.",
      "And if you are new to PQM just hold",
      "the mouse pointer over any option",
      "and a help window will appear.",
      "",
      nullptr,
      nullptr,
      "and everyone else in the JJ2 Community.",
      "",
      "Thanks to Epic and Orange games...",
      "for making JazzJackrabbit 2 (best game)",
      "and all PQM betatesters for (B)testing.",
      "Special thanks goes to everyone",
      "who downloaded PQM and use it.",
      "",
      "Long live, JJ2 Community!",
      "Thanks again for downloading...",
      "\"It's easy when you know how.\"",
      nullptr,
  };
  static_assert(std::size(credits) == kCreditLineCount);
  static_assert(kCreditLineCount == 33);
  for (int line = 1; line <= kCreditLineCount; ++line) {
    const char* expected = credits[line - 1];
    if (expected != nullptr) {
      EXPECT_STREQ(kCreditLines[line - 1], expected) << line;
    } else {
      EXPECT_STRNE(kCreditLines[line - 1], "") << line;
    }
  }
}

TEST_F(AboutWindowTest, EnterAndEscBothPressOk) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "Enter");
    bool ownerTookInputBeforeTheWindowWent = false;
    toolkit.onFormChanged = [&](tk::Form& changed, tk::FormProperty what) {
      if (&changed == &form2 && what == tk::FormProperty::Visible && !form2.visible()) {
        ownerTookInputBeforeTheWindowWent = form1.enabled();
      }
    };
    form1.show();
    toolkit.onModal = [&](tk::Form&) {
      toolkit.advance(3050);  // in the middle of the first line
      if (escape) {
        form2.userPressedEscape();
      } else {
        form2.userPressedEnter();
      }
    };
    form1.Command3.click();
    EXPECT_FALSE(form2.loaded());
    EXPECT_TRUE(form1.enabled());
    EXPECT_TRUE(ownerTookInputBeforeTheWindowWent);
  }
}

}  // namespace
}  // namespace quellmark::testing
