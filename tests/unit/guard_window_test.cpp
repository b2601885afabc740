#include <gtest/gtest.h>

#include <cstring>

#include "common/runtime_error.h"
#include "tests/unit/program_fixture.h"
#include "toolkit/menu.h"
#include "ui/tray_data.h"

namespace quellmark::testing {
namespace {

class GuardWindowTest : public ProgramTest {
 protected:
  void SetUp() override {
    form1.show();
    startServer();
    form1.Command2.click();
  }
  Form3& guard() { return program.form3; }
  // The tray icon reports its events as mouse moves with the event as x.
  void trayEvent(int code) { guard().userMouseMove(code, 0); }
  std::size_t iconsShown() const { return system.trayIcons().size(); }
  void choose(tk::MenuItem& item) { item.click(); }
};

TEST_F(GuardWindowTest, TheTrayRecordIsTheOriginal88ByteForm) {
  const platform::TrayRecord record =
      MakeTrayData(0x1234, 1, 7, kTrayCallbackMessage, 0x5678,
                   std::string("Quellmark Server") + '\0');
  EXPECT_EQ(sizeof record, 88u);
  EXPECT_EQ(record.cbSize, 88u);
  EXPECT_EQ(record.hWnd, 0x1234);
  EXPECT_EQ(record.uID, 1u);
  EXPECT_EQ(record.uFlags, 7u);
  EXPECT_EQ(record.uCallbackMessage, kTrayCallbackMessage);
  EXPECT_EQ(record.hIcon, 0x5678);
  std::string tip(record.szTip.begin(), record.szTip.end());
  EXPECT_EQ(tip, std::string("Quellmark Server") + '\0' + '\0' + std::string(46, ' '));
}

TEST_F(GuardWindowTest, MinimizePutsTheIconInTheTrayAndHidesTheWindow) {
  EXPECT_EQ(guard().TrayData.cbSize, 0u);  // all zero until the first minimize
  choose(guard().mnuMini);
  ASSERT_FALSE(system.trayCalls().empty());
  const platform::TrayCall& added = system.trayCalls().back();
  EXPECT_EQ(added.message, platform::kNimAdd);
  EXPECT_EQ(added.record.cbSize, 88u);
  EXPECT_EQ(added.record.hWnd, guard().handle());
  EXPECT_EQ(added.record.uID, 1u);
  EXPECT_EQ(added.record.hIcon, guard().iconHandle());
  EXPECT_EQ(added.record.uFlags, 7u);
  EXPECT_EQ(added.record.uCallbackMessage, kTrayCallbackMessage);
  // The tip as the shell gets it: the text, its zero, the builder's zero, blanks.
  EXPECT_EQ(std::string(added.record.szTip.begin(), added.record.szTip.end()),
            std::string("Quellmark Server") + '\0' + '\0' + std::string(46, ' '));
  EXPECT_EQ(std::memcmp(&guard().TrayData, &added.record, sizeof added.record), 0);
  EXPECT_EQ(iconsShown(), 1u);
  EXPECT_EQ(guard().windowState(), tk::WindowState::Minimized);
  EXPECT_FALSE(guard().visible());
}

TEST_F(GuardWindowTest, ADoubleClickOnTheIconBringsTheWindowBack) {
  choose(guard().mnuMini);
  trayEvent(kTrayDoubleClick);
  EXPECT_TRUE(guard().visible());
  EXPECT_EQ(guard().windowState(), tk::WindowState::Normal);
  EXPECT_EQ(system.foregroundWindow(), guard().handle());
  ASSERT_FALSE(system.broughtToTop().empty());
  EXPECT_EQ(system.broughtToTop().back(), guard().handle());
  EXPECT_EQ(iconsShown(), 0u);
}

TEST_F(GuardWindowTest, TheIconsMenuShowsStopsAndExits) {
  choose(guard().mnuMini);
  trayEvent(kTrayRightButtonUp);
  EXPECT_EQ(toolkit.popups(), (std::vector<std::string>{"mnu_1"}));
  choose(guard().mnuRestore);
  EXPECT_TRUE(guard().visible());
  EXPECT_EQ(system.foregroundWindow(), guard().handle());
  EXPECT_EQ(iconsShown(), 0u);

  choose(guard().mnuMini);
  choose(guard().mnuStop);
  EXPECT_FALSE(guard().loaded());
  EXPECT_TRUE(form1.visible());
  EXPECT_EQ(iconsShown(), 0u);

  form1.Command2.click();
  choose(guard().mnuMini);
  EXPECT_THROW(choose(guard().mnuExit), tk::ProgramEnded);
  EXPECT_EQ(iconsShown(), 0u);  // the icon goes before the program ends
}

TEST_F(GuardWindowTest, OrdinaryMouseMovesAndOtherEventsDoNothing) {
  for (int x : {0, 100, 137, 512, 514, 516, 518, 1024}) trayEvent(x);
  EXPECT_TRUE(toolkit.popups().empty());
  EXPECT_TRUE(guard().visible());
  EXPECT_TRUE(system.trayCalls().empty());
}

TEST_F(GuardWindowTest, MouseMovesAsFarAsTheTrayCodesCountOnlyWhileTheIconIsThere) {
  // Above about 360 dpi the window is wider than 515 pixels, and the pointer
  // crossing it reaches x 515 and 517.
  system.setForeground(0);
  trayEvent(kTrayDoubleClick);
  trayEvent(kTrayRightButtonUp);
  choose(guard().mnuMini);
  choose(guard().mnuRestore);  // back from the tray: the icon is gone
  const std::size_t trayCalls = system.trayCalls().size();
  system.setForeground(0);
  trayEvent(kTrayDoubleClick);
  trayEvent(kTrayRightButtonUp);
  EXPECT_TRUE(toolkit.popups().empty());
  EXPECT_EQ(system.foregroundWindow(), 0);
  EXPECT_TRUE(system.broughtToTop().empty());
  EXPECT_EQ(system.trayCalls().size(), trayCalls);
}

TEST_F(GuardWindowTest, TheMenuButtonOpensTheMiniMenu) {
  guard().Command3.click();
  EXPECT_EQ(toolkit.popups(), (std::vector<std::string>{"mnu_2"}));
  const std::vector<std::string> captions = [&] {
    std::vector<std::string> all;
    for (const tk::Menu* menu : {&guard().mnu_1, &guard().mnu_2}) {
      for (const tk::MenuItem* item : menu->items()) all.push_back(item->caption());
    }
    return all;
  }();
  EXPECT_EQ(captions, (std::vector<std::string>{"Show", "Creater list", "Stop", "-", "Exit",
                                                "Minimize", "Cheater list", "Stop", "-", "Exit"}));
  choose(guard().mnuStop2);
  EXPECT_FALSE(guard().loaded());
}

TEST_F(GuardWindowTest, BothSpellingsToggleTheSameCheaterListWindow) {
  choose(guard().mnuCheatL);
  EXPECT_TRUE(program.form5.visible());
  choose(guard().mnuCheatL2);
  EXPECT_FALSE(program.form5.visible());
  choose(guard().mnuCheatL2);
  EXPECT_TRUE(program.form5.visible());
  choose(guard().mnuCheatL);
  EXPECT_FALSE(program.form5.visible());
}

// Explorer starts again with an empty tray and tells every window so.
TEST_F(GuardWindowTest, ARestartedTaskbarGetsTheIconBackWithTheSameRecord) {
  choose(guard().mnuMini);
  ASSERT_FALSE(system.trayCalls().empty());
  const platform::TrayRecord added = system.trayCalls().back().record;
  system.restartShell();
  toolkit.broadcastTaskbarCreated();
  ASSERT_EQ(iconsShown(), 1u);
  const platform::TrayCall& again = system.trayCalls().back();
  EXPECT_EQ(again.message, platform::kNimAdd);
  EXPECT_EQ(std::memcmp(&again.record, &added, sizeof added), 0);
  // The icon works as before: a double click brings the window back.
  trayEvent(kTrayDoubleClick);
  EXPECT_TRUE(guard().visible());
  EXPECT_EQ(iconsShown(), 0u);
}

TEST_F(GuardWindowTest, ARestartedTaskbarGetsNoIconWhileTheWindowIsShown) {
  const auto trayCallsAfterARestart = [&] {
    const std::size_t before = system.trayCalls().size();
    system.restartShell();
    toolkit.broadcastTaskbarCreated();
    return system.trayCalls().size() - before;
  };
  EXPECT_EQ(trayCallsAfterARestart(), 0u);  // never in the tray
  choose(guard().mnuMini);
  choose(guard().mnuRestore);
  EXPECT_EQ(trayCallsAfterARestart(), 0u);  // back from it
  choose(guard().mnuMini);
  guard().Command1.click();
  EXPECT_EQ(trayCallsAfterARestart(), 0u);  // the session is over
  EXPECT_EQ(iconsShown(), 0u);
}

TEST_F(GuardWindowTest, UnderTheErrorWindowTheIconComesBackToo) {
  // The error window takes the guard window's input, not the shell's news.
  choose(guard().mnuMini);
  toolkit.onModal = [&](tk::Form&) {
    EXPECT_FALSE(guard().enabled());
    system.restartShell();
    toolkit.broadcastTaskbarCreated();
    EXPECT_EQ(iconsShown(), 1u);
    program.form4.Command3.click();  // "Stop"
  };
  const platform::Handle game = system.findWindow("DDWndClass", nullptr);
  system.setForeground(game);
  // Handed the game's process as a scan hands it over, with no slot to type.
  guard().PHandTXT.setNumber(system.openProcess(0x1F0FFF, false, system.windowProcessId(game)));
  guard().Itxt.setText("");
  guard().Timer2.setEnabled(true);
  toolkit.advance(53);  // the punishment fails on the empty slot text
  EXPECT_EQ(toolkit.messageBoxes().size(), 0u);
  EXPECT_FALSE(guard().loaded());
  EXPECT_EQ(iconsShown(), 0u);
}

TEST_F(GuardWindowTest, ExitFromTheButtonMenuEndsAtOnce) {
  EXPECT_THROW(choose(guard().mnuExit2), tk::ProgramEnded);
}

TEST_F(GuardWindowTest, StoppingWithoutAnIconDeletesNothingThatIsThere) {
  // Another program's icon with the same id stays where it is.
  const platform::Handle other = system.addWindow("Notepad", "x", 555);
  system.notifyIcon(platform::kNimAdd, MakeTrayData(other, 1, 7, kTrayCallbackMessage, 0, "other"));
  guard().Command1.click();
  ASSERT_FALSE(system.trayCalls().empty());
  EXPECT_EQ(system.trayCalls().back().message, platform::kNimDelete);
  EXPECT_EQ(system.trayIcons(), (std::set<std::pair<platform::Handle, std::uint32_t>>{{other, 1}}));
}

TEST_F(GuardWindowTest, MenuCommandIdsNameOneItemOfEitherMenu) {
  // Automation and the end-to-end tests post these ids.
  const std::vector<tk::MenuItem*> items = {
      &guard().mnuRestore, &guard().mnuCheatL2, &guard().mnuStop, &guard().mnuBar0,
      &guard().mnuExit,    &guard().mnuMini,    &guard().mnuCheatL, &guard().mnuStop2,
      &guard().mnu0,       &guard().mnuExit2};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->commandId(), tk::kFirstMenuCommandId + static_cast<int>(i))
        << items[i]->name();
  }
  // The names the tests and tools post by are the ids the window made.
  const std::pair<tk::MenuItem*, int> named[] = {
      {&guard().mnuRestore, kShowCommand},        {&guard().mnuCheatL2, kTrayCheaterListCommand},
      {&guard().mnuStop, kTrayStopCommand},       {&guard().mnuExit, kTrayExitCommand},
      {&guard().mnuMini, kMinimizeCommand},       {&guard().mnuCheatL, kCheaterListCommand},
      {&guard().mnuStop2, kStopCommand},          {&guard().mnuExit2, kExitCommand}};
  for (const auto& [item, id] : named) EXPECT_EQ(item->commandId(), id) << item->name();
  guard().userChoseMenuCommand(kMinimizeCommand);
  EXPECT_FALSE(guard().visible());
  guard().userChoseMenuCommand(kShowCommand);
  EXPECT_TRUE(guard().visible());
  guard().userChoseMenuCommand(kCheaterListCommand);
  EXPECT_TRUE(program.form5.visible());
  guard().userChoseMenuCommand(kTrayStopCommand);
  EXPECT_FALSE(guard().loaded());
}

}  // namespace
}  // namespace quellmark::testing
