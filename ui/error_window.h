#pragma once
// Form4, the error window: shows the report of a failed guard routine and lets
// the host restart guarding, stop it, or end the program. On an idle server it
// restarts by itself after a 30-second countdown, within the restart limit.

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/hidden_field.h"
#include "toolkit/timer.h"

namespace quellmark {

struct Program;

// How many automatic restarts may be outstanding before the error window
// stops offering its countdown.
inline constexpr int kRestartLimit = 3;

class Form4 final : public tk::Form {
 public:
  explicit Form4(Program& program);

  void Restart();
  void GoMain();

 private:
  Program& program_;

 public:
  tk::Label Label1{*this, {.name = "Label1",
      .caption = "Project Quellmark has met an error while operating. Please report it with the "
                 "details below to its developers as soon as possible: quellmark@example.org, "
                 "ICQ 000-000-000.",
      .place = {120, 120, 4335, 855}, .look = {.transparent = true, .wordWrap = true}}};
  tk::Label Label2{*this, {.name = "Label2", .caption = "Error details:", .accessKey = 'd',
      .place = {120, 960, 870, 195}, .look = {.transparent = true, .autoSize = true}}};
  tk::TextBox Text1{*this, {.name = "Text1",
      .tooltip = "Please send these details to the Quellmark developers.",
      .place = {120, 1200, 4215, 1215},
      .look = {.menuColorBackground = true, .multiLine = true, .readOnly = true,
               .verticalScroll = true}}};
  tk::Label Label3{*this, {.name = "Label3", .caption = "What would you like to do now?",
      .tooltip = "Choose one of the three buttons below.", .place = {120, 2520, 2280, 195},
      .look = {.transparent = true, .autoSize = true}}};
  tk::Button Command2{*this, {.name = "Command2", .caption = "Restart", .accessKey = 'R',
      .tooltip = "Restart project Quellmark.", .place = {120, 2760, 1335, 375}}};
  tk::Button Command3{*this, {.name = "Command3", .caption = "Stop", .accessKey = 'S',
      .tooltip = "Stop project Quellmark and return to the menu.", .place = {1560, 2760, 1335, 375},
      .role = tk::Role::Default}};
  tk::Button Command1{*this, {.name = "Command1", .caption = "Exit ", .accessKey = 'x',
      .tooltip = "Exit and close project Quellmark.", .place = {3000, 2760, 1335, 375},
      .role = tk::Role::Cancel}};
  // Below the designed client area: it comes into view while a countdown runs.
  tk::Button Command4{*this, {.name = "Command4", .caption = "Stop Restart Countdown",
      .accessKey = 'C', .tooltip = "Stop the autorestart countdown",
      .place = {120, 3240, 4215, 255}}};

  tk::HiddenField Text2{*this, "Text2", "30"};
  tk::Timer Timer1{*this, {.name = "Timer1", .interval = 1000, .enabled = false}};

 private:
  void Form_Load();
  void Form_Shown();
  void Timer1_Timer();
  void Command4_Click();
};

}  // namespace quellmark
