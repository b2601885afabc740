#include <gtest/gtest.h>

#include "common/runtime_error.h"
#include "tests/unit/program_fixture.h"

namespace quellmark::testing {
namespace {

class SettingsWindowTest : public ProgramTest {
 protected:
  std::vector<tk::Frame*> visibleFrames() {
    std::vector<tk::Frame*> shown;
    for (int page = 0; page <= 5; ++page) {
      if (form1.pageFrame(page)->visible()) shown.push_back(form1.pageFrame(page));
    }
    return shown;
  }
  std::vector<tk::CheckBox*> allBoxes() {
    return {&form1.Check1,  &form1.Check2,  &form1.Check3,  &form1.Check4,  &form1.Check5,
            &form1.Check6,  &form1.Check7,  &form1.Check8,  &form1.Check9,  &form1.Check10,
            &form1.Check11, &form1.Check12, &form1.Check13, &form1.Check14, &form1.Check15,
            &form1.Check16, &form1.Check17, &form1.Check18, &form1.Check19, &form1.Check20,
            &form1.Check21, &form1.Check22};
  }
};

TEST_F(SettingsWindowTest, OpensWithTheDefaults) {
  form1.show();
  EXPECT_EQ(form1.caption(), "Project Quellmark");
  EXPECT_EQ(form1.Combo1.listIndex(), 0);
  EXPECT_EQ(form1.Combo2.listIndex(), 2);
  EXPECT_EQ(form1.Combo3.listIndex(), 0);
  for (tk::CheckBox* box : allBoxes()) EXPECT_EQ(box->value(), 0) << box->name();
  EXPECT_FALSE(form1.Check14.enabled());
  EXPECT_EQ(form1.Option1.selectedIndex(), 1);
  EXPECT_EQ(visibleFrames(), (std::vector<tk::Frame*>{&form1.Frame1}));
  EXPECT_EQ(form1.Option2.selectedIndex(), 3);
  for (int type : {1, 2, 3}) EXPECT_FALSE(form1.Option2(type).enabled());
  EXPECT_FALSE(form1.List2.visible());
  EXPECT_EQ(form1.Shwnd.text(), "0");
  EXPECT_EQ(form1.Text1.text(), "5");
  EXPECT_EQ(form1.ErrorCount.text(), "0");
  EXPECT_TRUE(form1.Timer1.running());
  EXPECT_EQ(form1.Timer1.interval(), 60000);
  EXPECT_TRUE(boxes().empty());
}

struct ListItems {
  const tk::ComboBox& list;
  std::vector<std::string> items;
};

TEST_F(SettingsWindowTest, TheDropDownListsHoldTheirItemsInOrder) {
  const ListItems lists[] = {
      {form1.Combo1, {"1.23", "1.24 (TSF)"}},
      {form1.Combo2, {"0.1 sec", "1 sec", "5 secs", "10 secs", "30 secs", "1 min"}},
      {form1.Combo3, {"Kick", "Ban"}},
  };
  form1.show();
  for (const ListItems& list : lists) EXPECT_EQ(list.list.items(), list.items) << list.list.name();
}

TEST_F(SettingsWindowTest, EachPageSelectorShowsExactlyItsPage) {
  const std::pair<int, tk::Frame*> pages[] = {
      {0, &form1.Frame6}, {1, &form1.Frame1}, {2, &form1.Frame2},
      {3, &form1.Frame3}, {4, &form1.Frame4}, {5, &form1.Frame5},
  };
  form1.show();
  for (const auto& [index, frame] : pages) {
    form1.Option1(index).userClick();
    EXPECT_EQ(visibleFrames(), (std::vector<tk::Frame*>{frame})) << index;
    EXPECT_TRUE(form1.Command4.shownInForm() == (index == 5));
  }
}

TEST_F(SettingsWindowTest, IdleServerEnablesTheTypesAndKeepsTheChosenOne) {
  form1.show();
  form1.Check1.userClick();
  for (int type : {1, 2, 3}) EXPECT_TRUE(form1.Option2(type).enabled());
  form1.Option2(2).userClick();
  form1.Check1.userClick();
  for (int type : {1, 2, 3}) EXPECT_FALSE(form1.Option2(type).enabled());
  EXPECT_EQ(form1.Option2.selectedIndex(), 2);
}

TEST_F(SettingsWindowTest, FlyCarrotsCanBeOnOnlyWhileBirdMorphsAre) {
  form1.show();
  form1.Check14.userClick();  // disabled: no effect
  EXPECT_EQ(form1.Check14.value(), 0);
  form1.Check15.userClick();
  EXPECT_TRUE(form1.Check14.enabled());
  form1.Check14.userClick();
  EXPECT_EQ(form1.Check14.value(), 1);
  form1.Check15.userClick();
  EXPECT_EQ(form1.Check14.value(), 0);
  EXPECT_FALSE(form1.Check14.enabled());
  form1.Check15.userClick();
  EXPECT_TRUE(form1.Check14.enabled());
  EXPECT_EQ(form1.Check14.value(), 0);
}

TEST_F(SettingsWindowTest, RefreshTimeGivesTheScanInterval) {
  const int expected[] = {100, 1000, 5000, 10000, 30000, 60000};
  form1.show();
  for (int index = 0; index < 6; ++index) {
    form1.Combo2.userSelect(index);
    EXPECT_EQ(form1.refreshInterval(), expected[index]);
  }
}

struct LoadCase {
  int signature;  // -1: no game
  int expectedVersion;
};

TEST_F(SettingsWindowTest, DetectionAtLoadPicksTsfOnlyAndNeverSpeaks) {
  const LoadCase cases[] = {{-1, 0}, {0xC0, 0}, {0xE8, 1}, {0x42, 0}};
  for (const LoadCase& c : cases) {
    Sandbox box;
    if (c.signature >= 0) {
      box.system.startGame();
      box.system.poke8(gamelink::kVersionSignature, static_cast<std::uint8_t>(c.signature));
    }
    box.program.form1.show();
    EXPECT_EQ(box.program.form1.Combo1.listIndex(), c.expectedVersion) << c.signature;
    EXPECT_TRUE(box.toolkit.messageBoxes().empty());
    EXPECT_EQ(box.system.openHandleCount(), 0);
  }
}

TEST_F(SettingsWindowTest, AFailureInsideDetectionAtLoadIsTheOnlyBoxAtStartUp) {
  startGame(0xE8);
  system.faults.readThrows = true;
  form1.show();
  EXPECT_EQ(form1.Combo1.listIndex(), 0);
  EXPECT_EQ(boxes(), (std::vector<tk::MessageBoxCall>{{"Ouch! Error!", "Error"}}));
}

struct AutoCase {
  int signature;  // -1: no game
  int versionBefore;
  int versionAfter;
  std::vector<tk::MessageBoxCall> told;
  bool detectionFails = false;  // a run-time failure inside the detection
};

TEST_F(SettingsWindowTest, AutoDetectsOrSaysWhyNot) {
  const AutoCase cases[] = {
      {-1, 1, 1, {{"Game not present in memory.", "Error"}}},
      {0xC0, 1, 0, {}},
      {0xE8, 0, 1, {}},
      {0x42, 1, 1, {{"Unknown version.", "Error"}}},
      // Only the detection's own box, and the version as the user left it.
      {0xC0, 1, 1, {{"Ouch! Error!", "Error"}}, true},
      {0xE8, 0, 0, {{"Ouch! Error!", "Error"}}, true},
  };
  for (const AutoCase& c : cases) {
    Sandbox box;
    box.program.form1.show();
    box.program.form1.Combo1.userSelect(c.versionBefore);
    if (c.signature >= 0) {
      box.system.startGame();
      box.system.poke8(gamelink::kVersionSignature, static_cast<std::uint8_t>(c.signature));
    }
    box.system.faults.readThrows = c.detectionFails;
    box.program.form1.Command5.click();
    EXPECT_EQ(box.program.form1.Combo1.listIndex(), c.versionAfter) << c.signature;
    EXPECT_EQ(box.toolkit.messageBoxes(), c.told) << c.signature;
    EXPECT_EQ(box.system.openHandleCount(), 0);
  }
}

TEST_F(SettingsWindowTest, AutoWithAFailedOpenSaysUnknownVersion) {
  form1.show();
  startGame(0xE8);
  system.faults.openFails = true;
  form1.Command5.click();
  EXPECT_EQ(boxes(), (std::vector<tk::MessageBoxCall>{{"Unknown version.", "Error"}}));
  EXPECT_EQ(form1.Combo1.listIndex(), 0);
}

TEST_F(SettingsWindowTest, OwnWindowLookUpFindsTheSettingsWindowOnceAfterFiftyMs) {
  form1.show();
  toolkit.advance(49);
  EXPECT_EQ(form1.Shwnd.text(), "0");
  toolkit.advance(1);
  EXPECT_EQ(form1.Shwnd.number(), form1.handle());
  EXPECT_FALSE(form1.Timer2.enabled());
}

TEST_F(SettingsWindowTest, OwnWindowLookUpPrefersTheOldClassThenFallsBackToTheForeground) {
  const platform::Handle old = system.addWindow("ThunderForm", "Project Quellmark", 555);
  form1.show();
  toolkit.advance(50);
  EXPECT_EQ(form1.Shwnd.number(), old);

  Sandbox box;
  box.program.form1.show();
  box.program.form1.setCaption("Renamed");  // neither look-up finds it now
  const platform::Handle front = box.system.addWindow("Notepad", "x", 555);
  box.system.setForeground(front);
  box.toolkit.advance(50);
  EXPECT_EQ(box.program.form1.Shwnd.number(), front);

  Sandbox emptyBox;
  emptyBox.program.form1.show();
  emptyBox.program.form1.setCaption("Renamed");
  emptyBox.toolkit.advance(50);
  EXPECT_EQ(emptyBox.program.form1.Shwnd.text(), "0");
}

TEST_F(SettingsWindowTest, ExitAndTheCloseBoxEndTheProgram) {
  form1.show();
  EXPECT_THROW(form1.Command1.click(), tk::ProgramEnded);
  EXPECT_TRUE(toolkit.ended());

  Sandbox secondBox;
  secondBox.program.form1.show();
  EXPECT_THROW(secondBox.program.form1.userClose(), tk::ProgramEnded);
  EXPECT_THROW(secondBox.program.form1.userPressedEscape(), tk::ProgramEnded);
}

struct EnterCase {
  const char* focused;  // the control with the focus; null: none
  int page;             // the page showing, so that the control can have the focus
  const char* outcome;
};

TEST_F(SettingsWindowTest, EnterPressesTheFocusedPushButtonAndOtherwiseStart) {
  const EnterCase cases[] = {
      {nullptr, 1, "started"},        {"Check19", 1, "started"},  {"Combo2", 1, "started"},
      {"Option1(1)", 1, "started"},   {"Command2", 1, "started"}, {"Command1", 1, "ended"},
      {"Command3", 1, "about"},       {"Command5", 1, "detected"}, {"Command4", 5, "cleared"},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.focused == nullptr ? "no focus" : c.focused);
    Sandbox box;  // no game: "Start" and "Auto" both say so
    Form1& settings = box.program.form1;
    settings.show();
    settings.Option1(c.page).userClick();
    for (tk::Control* control : settings.controls()) {
      if (c.focused != nullptr && control->name() == c.focused) settings.reportFocus(control);
    }
    std::string outcome = "nothing";
    box.toolkit.onModal = [&](tk::Form& shown) {
      if (&shown == &box.program.form2) outcome = "about";
      shown.unload();
    };
    try {
      settings.userPressedEnter();
    } catch (const tk::ProgramEnded&) {
      outcome = "ended";
    }
    const std::vector<tk::MessageBoxCall>& told = box.toolkit.messageBoxes();
    if (!told.empty() && told[0].text == "Please run Jazz Jackrabbit 2 first.") outcome = "started";
    if (!told.empty() && told[0].text == "Game not present in memory.") outcome = "detected";
    if (settings.List1.tooltip() == kSelectForDetails) outcome = "cleared";
    EXPECT_EQ(outcome, c.outcome);
  }
}

TEST_F(SettingsWindowTest, AboutOpensModallyOverTheSettingsWindow) {
  form1.show();
  bool sawDisabledOwner = false;
  toolkit.onModal = [&](tk::Form& shown) {
    EXPECT_EQ(&shown, &form2);
    sawDisabledOwner = !form1.enabled();
    shown.unload();
  };
  form1.Command3.click();
  EXPECT_TRUE(sawDisabledOwner);
  EXPECT_TRUE(form1.enabled());
  EXPECT_FALSE(form2.loaded());
}

}  // namespace
}  // namespace quellmark::testing
