#pragma once
// Form5, the small cheater list window the host can keep open beside the game.
// Selecting an entry puts its reason into the list's tooltip.

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace quellmark {

struct Program;

inline constexpr const char* kSelectForDetails = "Select a player to see the details.";

class Form5 final : public tk::Form {
 public:
  explicit Form5(Program& program);

 private:
  Program& program_;
  void List1_Click();
  void Command1_Click();

 public:
  // Never shown: it names the list for a screen reader, which reads the label
  // before a list as its name.
  tk::Label Label1{*this, {.name = "Label1", .caption = "Cheaters:", .place = {120, 0, 1695, 195},
      .visible = false}};
  tk::ListBox List1{*this,
                    {.name = "List1",
                     .accessibleName = "Cheaters",
                     .tooltip = kSelectForDetails,
                     .place = {120, 120, 1695, 1620},
                     .tipTellsSelection = true,
                     .look = {.backColor = tk::kWhite, .horizontalScroll = true}}};
  tk::Button Command1{*this, {.name = "Command1", .caption = "Clear", .accessKey = 'C',
      .tooltip = "Clear the list",
      .place = {120, 1800, 1695, 195}}};
};

}  // namespace quellmark
