// How the guard's timers hand the scan on, driven through the program as a
// host's session runs: what halting stops, what each scan re-arms, and how
// the scan tells that the server still runs.

#include <gtest/gtest.h>

#include "tests/unit/program_fixture.h"

namespace quellmark::testing {
namespace {

class GuardPinsTest : public ProgramTest {
 protected:
  void SetUp() override {
    form1.show();
    startServer();
  }
  Form3& guard() { return program.form3; }
};

TEST_F(GuardPinsTest, AScanFailingAt150MsLeavesNoScanDueAt151Ms) {
  form1.Command2.click();
  system.faults.readThrows = true;
  std::vector<std::size_t> errorWindows;
  int opensUnderTheWindow = -1;
  toolkit.onModal = [&](tk::Form& shown) {
    errorWindows.push_back(toolkit.modalStack().size());
    if (errorWindows.size() > 1) {
      shown.hide();  // a second error window over the first: the fault itself
      return;
    }
    const int before = system.handlesOpened();
    toolkit.advance(10);  // past 151 ms, when Timer5's scan was due
    opensUnderTheWindow = system.handlesOpened() - before;
    program.form4.GoMain();
  };
  toolkit.advance(150);  // Timer4's scan fails
  EXPECT_EQ(errorWindows, (std::vector<std::size_t>{1}));
  EXPECT_EQ(opensUnderTheWindow, 0);
  EXPECT_FALSE(guard().loaded());
}

TEST_F(GuardPinsTest, EveryScanEnablesTheRefreshTimerAgain) {
  form1.Command2.click();
  toolkit.advance(200);  // both first scans are done
  // What a hand-off to the punishment leaves: no refresh, one scan to come.
  guard().Timer1.setEnabled(false);
  guard().Timer5.setEnabled(true);
  const std::int64_t handedOff = toolkit.now();
  toolkit.advance(150);
  EXPECT_FALSE(guard().Timer1.enabled());
  toolkit.advance(1);  // Timer5's scan
  EXPECT_TRUE(guard().Timer1.enabled());
  EXPECT_EQ(toolkit.dueTime(guard().Timer1), handedOff + 151 + 5000);
}

TEST_F(GuardPinsTest, TheServerRunsWhileTheFirstByteOfServerRunningIsSet) {
  const gamelink::Address running = gamelink::kVersion123.serverRunning;
  form1.Combo2.userSelect(0);  // a scan every 0.1 s
  system.poke(platform::FakeSystem::kGameProcessId, running, {0x01, 0x00, 0x00, 0x00});
  form1.Command2.click();
  toolkit.advance(300);
  ASSERT_TRUE(guard().loaded());
  // Only the first byte is the flag; the bytes after it belong to something else.
  system.poke(platform::FakeSystem::kGameProcessId, running, {0x00, 0x01, 0x01, 0x01});
  toolkit.advance(100);
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.visible());
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace quellmark::testing
