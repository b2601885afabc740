// The toolkit's own rules, on the headless back end: timers, modal display,
// option groups, lists, and a form that starts afresh on every load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_system.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/hidden_field.h"
#include "toolkit/runtime_error.h"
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

TEST_F(ToolkitTest, FormsAreWindowsOfTheDesktopWithTheirCaption) {
  EXPECT_EQ(system.findWindow("ThunderRT5Form", "Sample"), 0);
  form.load();
  const platform::Handle window = system.findWindow("ThunderRT5Form", "Sample");
  ASSERT_NE(window, 0);
  EXPECT_EQ(window, form.handle());
  EXPECT_FALSE(system.window(window)->visible);
  form.setCaption("Renamed");
  EXPECT_EQ(system.findWindow("ThunderRT5Form", "Renamed"), window);
  form.unload();
  EXPECT_EQ(system.findWindow("ThunderRT5Form", nullptr), 0);
}

TEST_F(ToolkitTest, HiddenFieldTextThatIsNoNumberFailsOnUse) {
  form.Field.setText("");
  EXPECT_THROW(form.Field.number(), tk::RuntimeError);
  form.Field.setNumber(-12);
  EXPECT_EQ(form.Field.number(), -12);
}

}  // namespace
