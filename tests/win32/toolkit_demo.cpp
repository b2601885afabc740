// A small program made of every kind of control the toolkit has, on the real
// Win32 back end: two pages picked by option buttons, check boxes, a combo
// box, a list box that grows at the top, a navy panel with a yellow label,
// tooltips, a ticking timer, a modal window, message boxes and a popup menu.
// It writes what happened last into a label, so that toolkit_probe can drive
// it from outside and read the result; and it is something to look at.
//
//   toolkit_demo [settings|guard|about|cheaters|error|none]   picks the backdrop

#include <windows.h>

#include <cstring>
#include <string>

#include "common/runtime_error.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/timer.h"
#include "toolkit/win32/win32_backend.h"

namespace {

tk::Backdrop backdropNamed(const std::string& name) {
  struct Named {
    const char* name;
    tk::Backdrop backdrop;
  };
  constexpr Named kBackdrops[] = {
      {"settings", tk::Backdrop::Settings}, {"guard", tk::Backdrop::Guard},
      {"about", tk::Backdrop::About},       {"cheaters", tk::Backdrop::CheaterList},
      {"error", tk::Backdrop::Error},       {"none", tk::Backdrop::None},
  };
  for (const Named& entry : kBackdrops) {
    if (name == entry.name) return entry.backdrop;
  }
  return tk::Backdrop::Settings;
}

class ModalForm final : public tk::Form {
 public:
  ModalForm(tk::Backend& backend, tk::Form& owner)
      : tk::Form(backend, {.caption = "Demo Modal",
                           .clientWidth = 3000,
                           .clientHeight = 1320,
                           .showInTaskbar = false,
                           .backColor = tk::kNavy,
                           .backdrop = tk::Backdrop::About,
                           .icon = 2}),
        owner_(owner) {
    Ok.onClick = [this] { unload(); };
    onLoad = [this] {
      Round.setCaption("Round " + std::to_string(rounds_));
      // What the back end holds with this window open, for the probe to hold
      // against the rounds before.
      if (const auto* win32 = dynamic_cast<const tk::Win32Backend*>(&this->backend())) {
        Held.setCaption("Held: " + win32->held().describe());
      }
    };
    // As a restart does: the window goes and a fresh one opens modally from
    // inside this click, whose handler waits under the new display.
    Again.onClick = [this] {
      unload();
      ++rounds_;
      showModal(&owner_);
    };
  }

  tk::Label Text{*this,
                 {.name = "Text",
                  .caption = "A modal window over the demo.",
                  .place = {120, 120, 2760, 255},
                  .look = {.foreColor = tk::kLightCyan, .transparent = true, .autoSize = true}}};
  tk::Label Round{*this,
                  {.name = "Round",
                   .caption = "Round 0",
                   .place = {120, 360, 2760, 195},
                   .look = {.foreColor = tk::kLightCyan, .transparent = true, .autoSize = true}}};
  tk::Label Held{*this,
                 {.name = "Held",
                  .caption = "Held:",
                  .place = {120, 1020, 2760, 195},
                  .look = {.foreColor = tk::kLightCyan, .transparent = true, .autoSize = true}}};
  tk::Button Ok{*this,
                {.name = "Ok",
                 .caption = "OK",
                 .tooltip = "Close this window",
                 .place = {960, 600, 1080, 375},
                 .role = tk::Role::DefaultAndCancel}};
  // After OK, so that OK takes the focus when the window opens.
  tk::Button Again{*this,
                   {.name = "Again",
                    .caption = "Again",
                    .tooltip = "Open afresh, nested",
                    .place = {120, 600, 720, 375}}};

 private:
  tk::Form& owner_;
  int rounds_ = 0;
};

class HiddenForm final : public tk::Form {
 public:
  explicit HiddenForm(tk::Backend& backend)
      : tk::Form(backend, {.caption = "Demo Hidden",
                           .clientWidth = 2400,
                           .clientHeight = 600,
                           .backdrop = tk::Backdrop::Guard,
                           .icon = 4}) {}
  tk::Label Text{*this,
                 {.name = "Text",
                  .caption = "Found and shown.",
                  .place = {120, 120, 2000, 255},
                  .look = {.transparent = true, .autoSize = true}}};
};

// The longest interval a timer takes, in milliseconds.
constexpr int kSlowestInterval = 65535;

class DemoForm final : public tk::Form {
 public:
  DemoForm(tk::Backend& backend, tk::Backdrop backdrop)
      : tk::Form(backend, {.caption = "Toolkit Demo",
                           .clientWidth = 6600,
                           .clientHeight = 4200,
                           .startPosition = tk::StartPosition::CenterScreen,
                           .backdrop = backdrop}),
        modal_(backend, *this),
        hidden_(backend) {
    Pages.onClick = [this](int index) {
      PageA.setVisible(index == 0);
      PageB.setVisible(index == 1);
      tell("page " + std::to_string(index));
    };
    Alpha.onClick = [this] { tell("Alpha " + std::to_string(Alpha.value())); };
    Combo.onClick = [this] { tell("combo " + std::to_string(Combo.listIndex())); };
    List1.onClick = [this] { tell("list " + std::to_string(List1.listIndex())); };
    List1.onDblClick = [this] { tell("double " + std::to_string(List1.listIndex())); };
    Add.onClick = [this] {
      ++added_;
      List1.addItem("Item " + std::to_string(added_), 0);
      tell("added " + std::to_string(added_));
    };
    Modal.onClick = [this] {
      modal_.showModal(this);
      tell("modal closed");
    };
    Message.onClick = [this] {
      this->backend().messageBox("The timer keeps ticking meanwhile.", "Demo Message");
      tell("message closed");
    };
    Throw.onClick = [] { throw tk::RuntimeError(5, "Invalid procedure call or argument"); };
    MenuButton.onClick = [this] {
      popupMenu(Popup);
      showHeld();
      tell("menu closed " + std::to_string(++menus_));
    };
    // A running timer given a new interval: from then on it ticks at that one only.
    Slower.onClick = [this] {
      Tick.setInterval(kSlowestInterval);
      tell("slower at " + std::to_string(ticks_));
    };
    First.onClick = [this] { tell("menu First"); };
    Second.onClick = [this] { tell("menu Second"); };
    Ok.onClick = [this] { tell("enter " + std::to_string(++enters_)); };
    Cancel.onClick = [this] { tell("escape"); };
    Tick.onTimer = [this] {
      Ticks.setCaption("Ticks: " + std::to_string(++ticks_));
      HiddenState.setCaption(hidden_.visible() ? "Hidden: shown" : "Hidden: hidden");
    };
    onMouseMove = [this](int x, int) { tell("mouse " + std::to_string(x)); };
    onCloseBox = [this] { this->backend().endProgram(); };
    onLoad = [this] { hidden_.load(); };
  }

  void tell(const std::string& what) { Last.setCaption("Last: " + what); }

  // What the back end holds now, for the probe to hold against the menus before.
  void showHeld() {
    if (const auto* win32 = dynamic_cast<const tk::Win32Backend*>(&this->backend())) {
      HeldNow.setCaption("Held: " + win32->held().describe());
    }
  }

  tk::Frame Side{*this,
                 {.name = "Side", .place = {120, 120, 1455, 3960}, .look = {.borderless = true}}};
  tk::OptionGroup Pages{"Pages"};
  tk::OptionButton PageOne{*this,
                           Pages,
                           0,
                           {.name = "Pages(0)",
                            .caption = "Boxes",
                            .tooltip = "Show the page of boxes",
                            .place = {0, 0, 1455, 240},
                            .value = 1},
                           &Side};
  tk::OptionButton PageTwo{*this,
                           Pages,
                           1,
                           {.name = "Pages(1)",
                            .caption = "Lists",
                            .tooltip = "Show the page of lists",
                            .place = {0, 300, 1455, 240}},
                           &Side};
  tk::Button Modal{*this,
                   {.name = "Modal",
                    .caption = "Modal...",
                    .tooltip = "Open a modal window",
                    .place = {0, 720, 1455, 375}},
                   &Side};
  tk::Button Message{*this,
                     {.name = "Message",
                      .caption = "Message",
                      .tooltip = "Show a message box",
                      .place = {0, 1200, 1455, 375}},
                     &Side};
  tk::Button Throw{*this,
                   {.name = "Throw",
                    .caption = "Throw",
                    .tooltip = "Fail inside an event",
                    .place = {0, 1680, 1455, 375}},
                   &Side};
  tk::Button MenuButton{*this,
                        {.name = "MenuButton",
                         .caption = "Menu",
                         .tooltip = "Open a popup menu",
                         .place = {0, 2160, 1455, 375}},
                        &Side};
  tk::Button Slower{*this,
                    {.name = "Slower",
                     .caption = "Slower",
                     .tooltip = "Let the timer tick once a minute",
                     .place = {0, 2640, 1455, 375}},
                    &Side};
  tk::Button Ok{*this,
                {.name = "Ok",
                 .caption = "OK",
                 .tooltip = "Enter presses me",
                 .place = {0, 3060, 1455, 375},
                 .role = tk::Role::Default},
                &Side};
  tk::Button Cancel{*this,
                    {.name = "Cancel",
                     .caption = "Cancel",
                     .tooltip = "Esc presses me",
                     .place = {0, 3540, 1455, 375},
                     .role = tk::Role::Cancel},
                    &Side};

  tk::Frame PageA{*this,
                  {.name = "PageA",
                   .caption = "Boxes",
                   .tooltip = "The page of boxes",
                   .place = {1740, 60, 2520, 2640}}};
  tk::Label Intro{*this,
                  {.name = "Intro",
                   .caption = "Tick what you like:",
                   .tooltip = "A plain label",
                   .place = {120, 240, 2280, 195}},
                  &PageA};
  tk::CheckBox Alpha{*this,
                     {.name = "Alpha",
                      .caption = "Alpha",
                      .tooltip = "A check box",
                      .place = {120, 480, 2280, 240}},
                     &PageA};
  tk::CheckBox Beta{*this,
                    {.name = "Beta",
                     .caption = "Beta (disabled)",
                     .tooltip = "A disabled check box",
                     .place = {120, 720, 2280, 240},
                     .enabled = false,
                     .value = 1},
                    &PageA};
  tk::OptionGroup Speed{"Speed"};
  tk::OptionButton Slow{
      *this,
      Speed,
      0,
      {.name = "Speed(0)", .caption = "Slow", .place = {120, 1020, 2280, 240}, .value = 1},
      &PageA};
  tk::OptionButton Fast{*this,
                        Speed,
                        1,
                        {.name = "Speed(1)", .caption = "Fast", .place = {120, 1260, 2280, 240}},
                        &PageA};
  tk::Label ComboLabel{
      *this,
      {.name = "ComboLabel", .caption = "Version:", .place = {120, 1620, 2280, 195}},
      &PageA};
  tk::ComboBox Combo{*this,
                     {.name = "Combo",
                      .tooltip = "A drop-down list",
                      .place = {120, 1860, 2280, 315},
                      .items = {"1.23", "1.24 (TSF)"},
                      .listIndex = 0},
                     &PageA};

  tk::Frame PageB{*this,
                  {.name = "PageB",
                   .caption = "Lists",
                   .tooltip = "The page of lists",
                   .place = {1740, 60, 2520, 2640},
                   .visible = false}};
  tk::ListBox List1{*this,
                    {.name = "List1",
                     .tooltip = "New items go on top",
                     .place = {120, 240, 2280, 1800},
                     .look = {.backColor = tk::kWhite}},
                    &PageB};
  tk::Button Add{*this,
                 {.name = "Add",
                  .caption = "Add",
                  .tooltip = "Add an item at the top",
                  .place = {120, 2160, 2280, 315}},
                 &PageB};

  tk::Frame Picture1{*this,
                     {.name = "Picture1",
                      .place = {4440, 120, 2040, 1215},
                      .look = {.backColor = tk::kNavy, .borderless = true}}};
  tk::Label Logo{*this,
                 {.name = "Logo",
                  .tooltip = "The icon, drawn as a picture",
                  .place = {120, 120, 480, 480},
                  .look = {.transparent = true, .iconImage = 1}},
                 &Picture1};
  tk::Label Status{
      *this,
      {.name = "Status",
       .caption = "ON GUARD",
       .tooltip = "A yellow bold label on navy",
       .place = {720, 240, 1200, 255},
       .look = {.foreColor = tk::kYellow,
                .transparent = true,
                .centred = true,
                .font =
                    tk::Font{
                        .name = "MS Sans Serif", .points = 8.25, .bold = true, .charset = 238}}},
      &Picture1};
  tk::Label Blue{*this,
                 {.name = "Blue",
                  .caption = "Navy all round",
                  .place = {120, 720, 1800, 195},
                  .look = {.foreColor = tk::kLightCyan, .transparent = true, .autoSize = true}},
                 &Picture1};

  tk::Label Ticks{*this,
                  {.name = "Ticks",
                   .caption = "Ticks: 0",
                   .tooltip = "Counted by a timer",
                   .place = {4440, 1500, 2040, 195},
                   .look = {.transparent = true, .autoSize = true}}};
  tk::Label HiddenState{*this,
                        {.name = "HiddenState",
                         .caption = "Hidden: hidden",
                         .place = {4440, 1740, 2040, 195},
                         .look = {.transparent = true, .autoSize = true}}};
  tk::Label Last{*this,
                 {.name = "Last",
                  .caption = "Last: none",
                  .tooltip = "What happened last",
                  .place = {4440, 1980, 2040, 195},
                  .look = {.transparent = true, .autoSize = true}}};
  tk::Label HeldNow{*this,
                    {.name = "HeldNow",
                     .caption = "Held:",
                     .place = {4440, 2220, 2040, 195},
                     .look = {.transparent = true, .autoSize = true}}};
  tk::TextBox Notes{*this,
                    {.name = "Notes",
                     .tooltip = "A read-only text box",
                     .place = {1740, 2820, 4740, 1215},
                     .text = "Read-only notes\nin a text box with the menu colour behind them.\n"
                             "Line three.\nLine four.\nLine five, to make it scroll.",
                     .look = {.menuColorBackground = true,
                              .multiLine = true,
                              .readOnly = true,
                              .verticalScroll = true}}};

  tk::Timer Tick{*this, {.name = "Tick", .interval = 500, .enabled = true}};
  tk::Menu Popup{*this, "Popup"};
  tk::MenuItem First{Popup, "First", "First"};
  tk::MenuItem Bar{Popup, "Bar", "-"};
  tk::MenuItem Second{Popup, "Second", "Second"};

 private:
  ModalForm modal_;
  HiddenForm hidden_;
  int added_ = 0;
  int enters_ = 0;
  int ticks_ = 0;
  int menus_ = 0;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  tk::Win32Backend toolkit(instance);
  DemoForm demo(toolkit, backdropNamed(commandLine != nullptr ? commandLine : ""));
  demo.show();
  return toolkit.runMessageLoop();
}
