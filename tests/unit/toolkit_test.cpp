// The toolkit's own rules, on the headless back end: timers, modal display,
// option groups, lists, and a form that starts afresh on every load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime_error.h"
#include "platform/fake/fake_system.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/hidden_field.h"
#include "toolkit/menu.h"
#include "toolkit/timer.h"

namespace {

class SampleForm : public tk::Form {
 public:
  explicit SampleForm(tk::Backend& backend, const char* caption = "Sample")
      : tk::Form(backend, {.caption = caption, .clientWidth = 2000, .clientHeight = 2000}) {}
  tk::Frame Frame1{*this, {.name = "Frame1", .caption = "Page"}};
  tk::CheckBox Check1{*this, {.name = "Check1", .caption = "Box"}, &Frame1};
  tk::OptionGroup Choice{"Choice"};
  tk::OptionButton Choice0{*this, Choice, 0, {.name = "Choice(0)", .value = 1}};
  tk::OptionButton Choice1{*this, Choice, 1, {.name = "Choice(1)"}};
  tk::ListBox List1{*this, {.name = "List1"}};
  tk::Button Ok{*this, {.name = "Ok", .caption = "OK", .role = tk::Role::Default}};
  tk::Button Cancel{*this, {.name = "Cancel", .caption = "Cancel", .role = tk::Role::Cancel}};
  tk::Button Other{*this, {.name = "Other", .caption = "Other"}};
  tk::Menu First{*this, "First"};
  tk::MenuItem FirstA{First, "FirstA", "A"};
  tk::MenuItem FirstBar{First, "FirstBar", "-"};
  tk::MenuItem FirstB{First, "FirstB", "B"};
  tk::Menu Second{*this, "Second"};
  tk::MenuItem SecondA{Second, "SecondA", "A"};
  tk::MenuItem SecondB{Second, "SecondB", "B"};
  tk::HiddenField Field{*this, "Field", "7"};
  tk::Timer Fast{*this, {.name = "Fast", .interval = 100, .enabled = true}};
  tk::Timer Idle{*this, {.name = "Idle", .interval = 0, .enabled = true}};
  tk::Timer Late{*this, {.name = "Late", .interval = 100, .enabled = false}};
};

class ToolkitTest : public ::testing::Test {
 protected:
  platform::FakeSystem system;
  tk::HeadlessBackend toolkit{system};
  SampleForm form{toolkit};
  std::vector<std::string> fired;

  void recordTicks() {
    form.Fast.onTimer = [this] { fired.push_back("Fast@" + std::to_string(toolkit.now())); };
    form.Idle.onTimer = [this] { fired.push_back("Idle"); };
    form.Late.onTimer = [this] { fired.push_back("Late@" + std::to_string(toolkit.now())); };
  }
};

TEST_F(ToolkitTest, TimersFireInDueOrderAndOnlyWhileRunning) {
  recordTicks();
  form.show();
  toolkit.advance(250);
  EXPECT_EQ(fired, (std::vector<std::string>{"Fast@100", "Fast@200"}));
  fired.clear();
  form.Late.setEnabled(true);  // counts from now, 250
  toolkit.advance(100);
  // Both fall due at 300 and 350; the interval-0 timer never fires.
  EXPECT_EQ(fired, (std::vector<std::string>{"Fast@300", "Late@350"}));
}

TEST_F(ToolkitTest, SettingTheIntervalRestartsButReEnablingDoesNot) {
  recordTicks();
  form.show();
  toolkit.advance(60);
  form.Fast.setEnabled(true);  // already enabled: the countdown goes on
  toolkit.advance(40);
  EXPECT_EQ(fired, (std::vector<std::string>{"Fast@100"}));
  fired.clear();
  toolkit.advance(60);          // 160
  form.Fast.setInterval(100);   // restarts: next at 260
  toolkit.advance(99);
  EXPECT_TRUE(fired.empty());
  toolkit.advance(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"Fast@260"}));
}

// SetTimer raises an interval below USER_TIMER_MINIMUM (10 ms) to it: no timer
// fires twice in one instant, so a run of the clock always ends.
TEST_F(ToolkitTest, NoTimerFiresSoonerThanTenMillisecondsApart) {
  recordTicks();
  form.show();
  form.Fast.setInterval(1);
  toolkit.advance(9);
  EXPECT_TRUE(fired.empty());
  toolkit.advance(21);
  EXPECT_EQ(fired, (std::vector<std::string>{"Fast@10", "Fast@20", "Fast@30"}));
}

// Tasks posted while an event is handled run after it, before any timer
// that is due, as a message loop takes posted messages first.
TEST_F(ToolkitTest, PostedTasksRunFromTheLoopBeforeDueTimers) {
  recordTicks();
  form.show();
  form.Fast.onTimer = [this] {
    fired.push_back("Fast@" + std::to_string(toolkit.now()));
    if (toolkit.now() == 100) toolkit.post([this] { fired.push_back("task"); });
  };
  form.Late.setInterval(100);  // due at 100 too, after Fast
  form.Late.setEnabled(true);
  toolkit.advance(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"Fast@100", "task", "Late@100"}));
}

TEST_F(ToolkitTest, UnloadStopsTimersAndLoadRestoresTheDesign) {
  recordTicks();
  form.show();
  form.Check1.userClick();
  form.Choice1.userClick();
  form.List1.addItem("a");
  form.Field.setText("99");
  form.Fast.setEnabled(false);
  form.unload();
  EXPECT_FALSE(form.visible());
  toolkit.advance(1000);
  EXPECT_TRUE(fired.empty());

  form.show();
  EXPECT_EQ(form.Check1.value(), 0);
  EXPECT_EQ(form.Choice.selectedIndex(), 0);
  EXPECT_EQ(form.List1.listCount(), 0);
  EXPECT_EQ(form.Field.text(), "7");
  toolkit.advance(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"Fast@1100"}));
}

TEST_F(ToolkitTest, OptionGroupKeepsExactlyOneSelected) {
  std::vector<int> clicks;
  form.Choice.onClick = [&](int index) { clicks.push_back(index); };
  form.Choice1.userClick();
  EXPECT_FALSE(form.Choice0.selected());
  EXPECT_TRUE(form.Choice1.selected());
  form.Choice0.select();
  EXPECT_EQ(form.Choice.selectedIndex(), 0);
  form.Choice1.setEnabled(false);
  form.Choice1.userClick();  // a disabled option takes no click
  EXPECT_EQ(form.Choice.selectedIndex(), 0);
  EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
}

TEST_F(ToolkitTest, ListInsertsAtAPositionAndKeepsTheSelectionWithItsItem) {
  form.List1.addItem("A", 0);
  form.List1.addItem("B", 0);
  form.List1.setListIndex(0);  // B
  form.List1.addItem("C", 0);
  EXPECT_EQ(form.List1.items(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(form.List1.listIndex(), 1);
  EXPECT_THROW(form.List1.addItem("x", 5), tk::RuntimeError);
  EXPECT_THROW(form.List1.setListIndex(3), tk::RuntimeError);
  form.List1.clear();
  EXPECT_EQ(form.List1.listIndex(), -1);
}

TEST_F(ToolkitTest, EnterAndEscapePressTheDefaultAndCancelButtons) {
  std::vector<std::string> pressed;
  form.Ok.onClick = [&] { pressed.push_back("Ok"); };
  form.Cancel.onClick = [&] { pressed.push_back("Cancel"); };
  form.userPressedEnter();
  form.userPressedEscape();
  form.Ok.setEnabled(false);
  form.userPressedEnter();
  EXPECT_EQ(pressed, (std::vector<std::string>{"Ok", "Cancel"}));
}

struct FocusCase {
  const char* focused;  // name of the control with the focus; null: none
  const char* enterPresses;
};

TEST_F(ToolkitTest, EnterGoesToTheFocusedPushButtonAndEscapeStaysWithCancel) {
  const FocusCase cases[] = {
      {nullptr, "Ok"},      {"Ok", "Ok"},         {"Other", "Other"},
      {"Cancel", "Cancel"}, {"Check1", "Ok"},     {"List1", "Ok"},
  };
  std::string pressed;
  form.Ok.onClick = [&] { pressed += "Ok "; };
  form.Cancel.onClick = [&] { pressed += "Cancel "; };
  form.Other.onClick = [&] { pressed += "Other "; };
  form.show();
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.focused == nullptr ? "no focus" : c.focused);
    tk::Control* focus = nullptr;
    for (tk::Control* control : form.controls()) {
      if (c.focused != nullptr && control->name() == c.focused) focus = control;
    }
    form.reportFocus(focus);
    pressed.clear();
    form.userPressedEnter();
    form.userPressedEscape();
    EXPECT_EQ(pressed, std::string(c.enterPresses) + " Cancel ");
  }
  // A push button that is disabled or hidden has lost the focus.
  form.reportFocus(&form.Other);
  form.Other.setEnabled(false);
  pressed.clear();
  form.userPressedEnter();
  form.Other.setEnabled(true);
  form.Other.setVisible(false);
  form.userPressedEnter();
  EXPECT_EQ(pressed, "Ok Ok ");
  // Loading afresh forgets the focus.
  form.Other.setVisible(true);
  form.unload();
  form.show();
  pressed.clear();
  form.userPressedEnter();
  EXPECT_EQ(pressed, "Ok ");
}

TEST_F(ToolkitTest, ADisabledFormTakesNoInput) {
  std::vector<std::string> took;
  form.Ok.onClick = [&] { took.push_back("Enter"); };
  form.Cancel.onClick = [&] { took.push_back("Esc"); };
  form.onMouseMove = [&](int x, int) { took.push_back("mouse " + std::to_string(x)); };
  form.onCloseBox = [&] { took.push_back("close box"); };
  form.FirstA.onClick = [&] { took.push_back("menu"); };
  form.show();
  form.setEnabled(false);
  form.userPressedEnter();
  form.userPressedEscape();
  form.userMouseMove(517, 0);
  form.userClose();
  form.userChoseMenuCommand(form.FirstA.commandId());
  form.popupMenu(form.First);
  EXPECT_TRUE(took.empty());
  EXPECT_TRUE(toolkit.popups().empty());

  form.setEnabled(true);
  form.userMouseMove(517, 0);
  form.userChoseMenuCommand(form.FirstA.commandId());
  form.popupMenu(form.First);
  EXPECT_EQ(took, (std::vector<std::string>{"mouse 517", "menu"}));
  EXPECT_EQ(toolkit.popups(), (std::vector<std::string>{"First"}));
}

TEST_F(ToolkitTest, MenuCommandIdsCountOnAcrossAllOfAFormsMenus) {
  // The ids posted from outside (automation, the end-to-end tests) name one
  // item of one menu: from the first id on, in the order the items are made.
  const std::vector<tk::MenuItem*> items = {&form.FirstA, &form.FirstBar, &form.FirstB,
                                            &form.SecondA, &form.SecondB};
  std::vector<std::string> chosen;
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->commandId(), tk::kFirstMenuCommandId + static_cast<int>(i))
        << items[i]->name();
    const std::string name = items[i]->name();
    items[i]->onClick = [&chosen, name] { chosen.push_back(name); };
  }
  form.show();
  for (tk::MenuItem* item : items) form.userChoseMenuCommand(item->commandId());
  // Ids just outside the form's name no item.
  form.userChoseMenuCommand(tk::kFirstMenuCommandId - 1);
  form.userChoseMenuCommand(tk::kFirstMenuCommandId + static_cast<int>(items.size()));
  EXPECT_EQ(chosen, (std::vector<std::string>{"FirstA", "FirstBar", "FirstB", "SecondA", "SecondB"}));
}

TEST_F(ToolkitTest, ModalDisplayNestsDisablesItsOwnerAndLetsTimersRun) {
  SampleForm inner(toolkit, "Inner");
  SampleForm innermost(toolkit, "Innermost");
  recordTicks();
  form.show();
  std::vector<std::string> seen;
  toolkit.onModal = [&](tk::Form& shown) {
    if (&shown == &inner) {
      seen.push_back(form.enabled() ? "owner enabled" : "owner disabled");
      toolkit.advance(100);  // the owner's timers run under the modal window
      innermost.showModal(&inner);
      seen.push_back("back in inner");
      inner.unload();
    } else {
      seen.push_back("innermost over " + std::to_string(toolkit.modalStack().size() - 1));
      innermost.hide();
    }
  };
  inner.showModal(&form);
  EXPECT_EQ(seen, (std::vector<std::string>{"owner disabled", "innermost over 1", "back in inner"}));
  EXPECT_EQ(fired, (std::vector<std::string>{"Fast@100"}));
  EXPECT_TRUE(form.enabled());
  EXPECT_TRUE(toolkit.modalStack().empty());
}

TEST_F(ToolkitTest, UnloadingAnOwnerUnloadsTheFormShownModallyOverIt) {
  // Destroying a window destroys the windows it owns; the model follows.
  SampleForm over(toolkit, "Over");
  form.show();
  bool unloadedOver = false;
  over.onUnload = [&] { unloadedOver = true; };
  toolkit.onModal = [&](tk::Form&) {
    form.unload();
    EXPECT_TRUE(unloadedOver);
    EXPECT_FALSE(over.loaded());
    EXPECT_EQ(system.findWindow(tk::kFormClass, "Over"), 0);
  };
  over.showModal(&form);
  EXPECT_FALSE(over.loaded());
  EXPECT_FALSE(form.loaded());
  EXPECT_TRUE(toolkit.modalStack().empty());

  // Once its display has ended, the form no longer goes with that owner.
  form.show();
  toolkit.onModal = [&](tk::Form& shown) { shown.hide(); };
  over.showModal(&form);
  over.show();
  form.unload();
  EXPECT_TRUE(over.loaded());
}

TEST_F(ToolkitTest, AModalFormGivesItsOwnerItsInputBackBeforeItHides) {
  // Otherwise the system gives the activation to another program's window.
  SampleForm over(toolkit, "Over");
  form.show();
  std::vector<std::string> seen;
  toolkit.onFormChanged = [&](tk::Form& changed, tk::FormProperty what) {
    if (&changed == &over && what == tk::FormProperty::Visible && !over.visible()) {
      seen.push_back(form.enabled() ? "owner enabled as it hides" : "owner still disabled");
    }
  };
  for (bool byUnload : {true, false}) {
    toolkit.onModal = [&](tk::Form&) {
      EXPECT_FALSE(form.enabled());
      if (byUnload) {
        over.unload();
      } else {
        over.hide();
      }
    };
    over.showModal(&form);
    EXPECT_TRUE(form.enabled());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"owner enabled as it hides", "owner enabled as it hides"}));

  // An owner that was disabled already stays disabled.
  over.unload();
  form.setEnabled(false);
  toolkit.onModal = [&](tk::Form&) { over.unload(); };
  over.showModal(&form);
  EXPECT_FALSE(form.enabled());
}

TEST_F(ToolkitTest, EndingTheProgramRunsItsLastWordsFirst) {
  std::vector<std::string> order;
  toolkit.onProgramEnd = [&] {
    order.push_back(toolkit.ended() ? "after the end" : "before the end");
  };
  form.Cancel.onClick = [&] { toolkit.endProgram(); };
  form.show();
  EXPECT_THROW(form.userPressedEscape(), tk::ProgramEnded);
  EXPECT_EQ(order, (std::vector<std::string>{"before the end"}));
  EXPECT_TRUE(toolkit.ended());
}

TEST_F(ToolkitTest, FormsAreWindowsOfTheDesktopWithTheirCaption) {
  EXPECT_EQ(system.findWindow(tk::kFormClass, "Sample"), 0);
  form.load();
  const platform::Handle window = system.findWindow(tk::kFormClass, "Sample");
  ASSERT_NE(window, 0);
  EXPECT_EQ(window, form.handle());
  EXPECT_FALSE(system.window(window)->visible);
  form.setCaption("Renamed");
  EXPECT_EQ(system.findWindow(tk::kFormClass, "Renamed"), window);
  form.unload();
  EXPECT_EQ(system.findWindow(tk::kFormClass, nullptr), 0);
}

TEST_F(ToolkitTest, HiddenFieldTextThatIsNoNumberFailsOnUse) {
  form.Field.setText("");
  EXPECT_THROW(form.Field.number(), tk::RuntimeError);
  form.Field.setNumber(-12);
  EXPECT_EQ(form.Field.number(), -12);
}

}  // namespace
