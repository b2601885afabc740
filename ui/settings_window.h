#pragma once
// Form1, the settings window: every option the host sets before pressing
// "Start", the cheater list page, and the restart counter. It stays loaded for
// the life of the program; the other windows read its controls when they need
// a value and keep no copies.

#include <string>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/hidden_field.h"
#include "toolkit/timer.h"

namespace quellmark {

inline constexpr const char* kGameUnreadableNotice =
    "Guarding stopped: Quellmark could not read the game's memory.";

struct Program;

class Form1 final : public tk::Form {
 public:
  explicit Form1(Program& program);

  // The routines other windows call.
  std::uint8_t AutoDet(std::int32_t gameWindow);
  // The detail message of a reason code; the empty text for an unknown one.
  std::string ChekOut(std::uint8_t code);
  // Enters the cheater the guard window's txtName and DonT describe at the top
  // of the cheater lists.
  void AddCheater();
  // The host's own player broke a rule: tells the host and shows the list.
  void ServerCheat();
  // Guarding stopped because the game's memory could not be read: tells the host.
  void GameUnreadable();
  // Tells the host, who may look elsewhere, why guarding stopped.
  void TellGuardStopped(const std::string& text, const std::string& title);
  // Empties the three aligned lists.
  void clearCheaterList();
  void TryAgain() { Command2.click(); }

  // Which address set applies: the selected index of the version list.
  int gameVersion() const { return Combo1.listIndex(); }
  // The refresh interval of the cheat scan, in milliseconds.
  int refreshInterval() const;

 private:
  Program& program_;

 public:
  // Everything sits in one borderless container; the left column picks the page.
  tk::Frame Container1{*this, {.name = "Container1", .place = {120, 120, 3495, 2775},
                               .look = {.borderless = true}}};

  tk::OptionGroup Option1{"Option1"};
  tk::OptionButton Option1_1{*this, Option1, 1, {.name = "Option1(1)", .caption = "Server",
      .accessKey = 'S', .tooltip = "Configure your server here.",
      .place = {120, 120, 1190, 240}, .value = 1},
      &Container1};
  tk::OptionButton Option1_0{*this, Option1, 0, {.name = "Option1(0)", .caption = "Idle server",
      .accessKey = 'I', .tooltip = "Configure your idle server here.",
      .place = {120, 360, 1190, 240}}, &Container1};
  tk::OptionButton Option1_2{*this, Option1, 2, {.name = "Option1(2)", .caption = "Shields",
      .accessKey = 'h', .tooltip = "Disable some shields here.",
      .place = {120, 600, 1190, 240}}, &Container1};
  tk::OptionButton Option1_3{*this, Option1, 3, {.name = "Option1(3)", .caption = "Weapons",
      .accessKey = 'W', .tooltip = "Disable some weapons here.",
      .place = {120, 840, 1190, 240}}, &Container1};
  tk::OptionButton Option1_4{*this, Option1, 4, {.name = "Option1(4)", .caption = "Misc",
      .accessKey = 'M', .tooltip = "Some other things that can be disabled",
      .place = {120, 1080, 1190, 240}},
      &Container1};
  tk::OptionButton Option1_5{*this, Option1, 5, {.name = "Option1(5)", .caption = "Cheater list",
      .accessKey = 'C', .tooltip = "This lists players that cheated in the server.",
      .place = {120, 1320, 1190, 240}},
      &Container1};
  tk::Button Command2{*this, {.name = "Command2", .caption = "Start", .accessKey = 't',
      .tooltip = "Run project Quellmark", .place = {120, 1680, 1095, 315},
      .role = tk::Role::Default}, &Container1};
  tk::Button Command3{*this, {.name = "Command3", .caption = "About", .accessKey = 'A',
      .tooltip = "About project Quellmark", .place = {120, 2040, 1095, 315}}, &Container1};
  tk::Button Command1{*this, {.name = "Command1", .caption = "Exit", .accessKey = 'x',
      .tooltip = "Exit the program", .place = {120, 2400, 1095, 315},
      .role = tk::Role::Cancel}, &Container1};

  // "Server"
  tk::Frame Frame1{*this, {.name = "Frame1", .caption = "Server", .tooltip = "Server options",
      .place = {1320, 0, 2055, 2655}}, &Container1};
  // "Auto" sits beside the version label, above the list: Tab reaches it
  // first, as the eye does, and the label stays just before its list.
  tk::Button Command5{*this, {.name = "Command5", .caption = "Auto", .accessKey = 'u',
      .tooltip = "Auto detect your Jazz 2 version.", .place = {1080, 240, 615, 195}}, &Frame1};
  tk::Label Label1{*this, {.name = "Label1", .caption = "JJ2 Version:", .accessKey = 'V',
      .tooltip = "Select version of jazz you are using.", .place = {120, 240, 955, 195}}, &Frame1};
  // Each label just before the list it names: its access key moves the focus
  // to the next control that takes it.
  tk::ComboBox Combo1{*this, {.name = "Combo1", .tooltip = "Select version of jazz you are using.",
      .place = {120, 480, 1815, 315}, .items = {"1.23", "1.24 (TSF)"}}, &Frame1};
  tk::Label Label2{*this, {.name = "Label2", .caption = "Refresh time:", .accessKey = 'R',
      .tooltip = "Look for cheaters every ... seconds.", .place = {120, 840, 1815, 195}}, &Frame1};
  tk::ComboBox Combo2{*this, {.name = "Combo2", .tooltip = "Look for cheaters every ... seconds.",
      .place = {120, 1080, 1815, 315},
      .items = {"0.1 sec", "1 sec", "5 secs", "10 secs", "30 secs", "1 min"}}, &Frame1};
  tk::Label Label3{*this, {.name = "Label3", .caption = "Action:", .accessKey = 'o',
      .tooltip = "The action that is performed when a cheater is detected.",
      .place = {120, 1440, 1815, 195}}, &Frame1};
  tk::ComboBox Combo3{*this, {.name = "Combo3",
      .tooltip = "The action that is performed when a cheater is detected.",
      .place = {120, 1680, 1815, 315}, .items = {"Kick", "Ban"}}, &Frame1};
  tk::CheckBox Check19{*this, {.name = "Check19", .caption = "InstaGib", .accessKey = 'G',
      .tooltip = "All health is set to 1 so one shot kills.", .place = {120, 2040, 1815, 240}},
      &Frame1};
  tk::CheckBox Check22{*this, {.name = "Check22", .caption = "Safe Mode", .accessKey = 'f',
      .tooltip = "Disable some options to avoid errors. Less functional.",
      .place = {120, 2280, 1815, 240}}, &Frame1};

  // "Idle server"
  tk::Frame Frame6{*this, {.name = "Frame6", .caption = "Idle server",
      .tooltip = "Select an option you think is best for your server.",
      .place = {1320, 0, 2055, 2655}, .visible = false}, &Container1};
  tk::CheckBox Check1{*this, {.name = "Check1", .caption = "Idle server", .accessKey = 'l',
      .tooltip = "Other players won't be able to kill you and you won't be able to play.",
      .place = {120, 240, 1815, 240}}, &Frame6};
  tk::Label Label8{*this, {.name = "Label8", .caption = "Idle server type:",
      .place = {120, 480, 1815, 195}}, &Frame6};
  tk::OptionGroup Option2{"Option2"};
  tk::OptionButton Option2_3{*this, Option2, 3, {.name = "Option2(3)", .caption = "Quellmark",
      .accessKey = 'Q', .tooltip = "You become a bird and warp to pos -1, -1.",
      .place = {120, 720, 1815, 240},
      .enabled = false, .value = 1}, &Frame6};
  tk::OptionButton Option2_1{*this, Option2, 1, {.name = "Option2(1)", .caption = "Spectator",
      .accessKey = 'p', .tooltip = "You can fly but you can't shoot and get hurt.",
      .place = {120, 960, 1815, 240},
      .enabled = false}, &Frame6};
  tk::OptionButton Option2_2{*this, Option2, 2, {.name = "Option2(2)", .caption = "Snowman",
      .accessKey = 'n', .tooltip = "You freeze where you stand.", .place = {120, 1200, 1815, 240},
      .enabled = false}, &Frame6};

  // "Shields"
  tk::Frame Frame2{*this, {.name = "Frame2", .caption = "Shields",
      .tooltip = "Select shields that are NOT allowed in the game",
      .place = {1320, 0, 2055, 2655}, .visible = false}, &Container1};
  tk::Label Label4{*this, {.name = "Label4", .caption = "Disable shields:",
      .tooltip = "Select shields that are NOT allowed in the game", .place = {120, 240, 1815, 195}},
      &Frame2};
  tk::CheckBox Check2{*this, {.name = "Check2", .caption = "Block Fire Shield", .accessKey = 'F',
      .tooltip = "Disable Fire shield", .place = {120, 480, 1815, 240}}, &Frame2};
  tk::CheckBox Check3{*this, {.name = "Check3", .caption = "Block Water Shield", .accessKey = 'e',
      .tooltip = "Disable Water shield", .place = {120, 720, 1815, 240}}, &Frame2};
  tk::CheckBox Check4{*this, {.name = "Check4", .caption = "Block Plasma Shield", .accessKey = 'P',
      .tooltip = "Disable Plasma shield", .place = {120, 960, 1815, 240}}, &Frame2};

  // "Weapons"
  tk::Frame Frame3{*this, {.name = "Frame3", .caption = "Weapons",
      .tooltip = "Select guns that are NOT allowed in the game",
      .place = {1320, 0, 2055, 2655}, .visible = false}, &Container1};
  tk::Label Label5{*this, {.name = "Label5", .caption = "Disable guns:",
      .tooltip = "Select guns that are NOT allowed in the game", .place = {120, 240, 1815, 195}},
      &Frame3};
  tk::CheckBox Check5{*this, {.name = "Check5", .caption = "No Bouncys", .accessKey = 'B',
      .tooltip = "Disable blue bullet bouncers", .place = {120, 480, 1815, 240}}, &Frame3};
  tk::CheckBox Check6{*this, {.name = "Check6", .caption = "No Ice", .accessKey = 'e',
      .tooltip = "Disable frostbiter", .place = {120, 720, 1815, 240}}, &Frame3};
  tk::CheckBox Check7{*this, {.name = "Check7", .caption = "No Seekers", .accessKey = 'k',
      .tooltip = "Disable seeking missiles", .place = {120, 960, 1815, 240}}, &Frame3};
  tk::CheckBox Check8{*this, {.name = "Check8", .caption = "No RF missiles", .accessKey = 'F',
      .tooltip = "Disable RF missiles", .place = {120, 1200, 1815, 240}}, &Frame3};
  tk::CheckBox Check9{*this, {.name = "Check9", .caption = "No Toaster", .accessKey = 'r',
      .tooltip = "Disable flame throwers", .place = {120, 1440, 1815, 240}}, &Frame3};
  tk::CheckBox Check10{*this, {.name = "Check10", .caption = "No TNT", .accessKey = 'N',
      .tooltip = "Disable TNT", .place = {120, 1680, 1815, 240}}, &Frame3};
  tk::CheckBox Check11{*this, {.name = "Check11", .caption = "No Pepper spray", .accessKey = 'P',
      .tooltip = "Disable pepper sprays", .place = {120, 1920, 1815, 240}}, &Frame3};
  tk::CheckBox Check12{*this, {.name = "Check12", .caption = "No Electro blaster", .accessKey = 'l',
      .tooltip = "Disable electro-blasters", .place = {120, 2160, 1815, 240}}, &Frame3};

  // "Misc"
  tk::Frame Frame4{*this, {.name = "Frame4", .caption = "Misc",
      .tooltip = "Disable other things that cannot be done in the server without cheating.",
      .place = {1320, 0, 2055, 2655}, .visible = false}, &Container1};
  tk::Label Label6{*this, {.name = "Label6", .caption = "Disable other things:",
      .tooltip = "Disable other things that cannot be done in the server without cheating.",
      .place = {120, 240, 1815, 195}}, &Frame4};
  tk::CheckBox Check13{*this, {.name = "Check13", .caption = "No Airboards", .accessKey = 'r',
      .tooltip = "Disable airboards", .place = {120, 480, 1815, 240}}, &Frame4};
  tk::CheckBox Check14{*this, {.name = "Check14", .caption = "No Fly Carrots", .accessKey = 'F',
      .tooltip = "Disable fly carrots so nobody will be able to fly with ears.",
      .place = {120, 720, 1815, 240}, .enabled = false}, &Frame4};
  tk::CheckBox Check15{*this, {.name = "Check15", .caption = "No Bird Morphs", .accessKey = 'B',
      .tooltip = "Disable bird morphs so no birds are allowed in the level.",
      .place = {120, 960, 1815, 240}}, &Frame4};
  tk::CheckBox Check16{*this, {.name = "Check16", .caption = "No Food", .accessKey = 'd',
      .tooltip = "Disable food in the server", .place = {120, 1200, 1815, 240}}, &Frame4};
  tk::CheckBox Check17{*this, {.name = "Check17", .caption = "No Coins", .accessKey = 'n',
      .tooltip = "Disable coins in the server", .place = {120, 1440, 1815, 240}}, &Frame4};
  tk::CheckBox Check20{*this, {.name = "Check20", .caption = "No Weird Chars", .accessKey = 'e',
      .tooltip = "No strange characters.", .place = {120, 1680, 1815, 240}}, &Frame4};
  tk::CheckBox Check18{*this, {.name = "Check18", .caption = "Long Names", .accessKey = 'L',
      .tooltip = "No players with short names!", .place = {120, 1920, 1815, 240}}, &Frame4};
  tk::CheckBox Check21{*this, {.name = "Check21", .caption = "Play Area Guard", .accessKey = 'P',
      .tooltip = "Check if players are inside the play area.", .place = {120, 2160, 1815, 240}},
      &Frame4};

  // "Cheater list"
  tk::Frame Frame5{*this, {.name = "Frame5", .caption = "Cheater list",
      .tooltip = "This page lists cheaters", .place = {1320, 0, 2055, 2655}, .visible = false},
      &Container1};
  tk::Label Label7{*this, {.name = "Label7", .caption = "List of cheaters:", .accessKey = 'L',
      .tooltip = "This page lists cheaters", .place = {120, 240, 1815, 195}}, &Frame5};
  tk::ListBox List1{*this, {.name = "List1", .accessibleName = "List of cheaters",
      .tooltip = "A list of players that cheated. Double click for details.",
      .place = {120, 480, 1815, 1815}}, &Frame5};
  tk::ListBox List2{*this, {.name = "List2", .accessibleName = "Reason codes",
      .tooltip = "A list of players that cheated. Double click for details.",
      .place = {1800, 480, 135, 1785}, .visible = false}, &Frame5};
  tk::Button Command4{*this, {.name = "Command4", .caption = "Clear", .accessKey = 'e',
      .tooltip = "Clear the list",
      .place = {120, 2400, 1815, 195}}, &Frame5};

  tk::HiddenField Shwnd{*this, "Shwnd", "0"};
  tk::HiddenField Text1{*this, "Text1", "5"};
  tk::HiddenField ErrorCount{*this, "ErrorCount", "0"};
  tk::Timer Timer1{*this, {.name = "Timer1", .interval = 60000, .enabled = true}};
  tk::Timer Timer2{*this, {.name = "Timer2", .interval = 50, .enabled = true}};

  // The frame each page selector shows, by the selector's index.
  tk::Frame* pageFrame(int index);

 private:
  void Form_Load();
  void Option1_Click(int index);
  void Check1_Click();
  void Check15_Click();
  void Command5_Click();
  void Command3_Click();
  void Command1_Click();
  void Timer2_Timer();
  void List1_DblClick();
  void Command4_Click();
  std::int32_t findOwnWindow(const char* className);
};

}  // namespace quellmark
