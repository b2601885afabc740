#include "ui/cheater_list_window.h"

#include "ui/program.h"

namespace quellmark {

namespace {

tk::FormDesign cheaterListDesign() {
  return {.caption = "Cheater list",
          .clientWidth = 1965,
          .clientHeight = 2040,
          .border = tk::Border::FixedToolWindow,
          .backdrop = tk::Backdrop::CheaterList,
          .icon = 3};
}

}  // namespace

Form5::Form5(Program& program)
    : tk::Form(program.toolkit, cheaterListDesign()), program_(program) {
  List1.onClick = [this] { List1_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  // Closing the window only hides it, so the list is all there next time.
  onCloseBox = [this] { hide(); };
}

void Form5::List1_Click() {
  // Nothing is selected after the list was emptied; there is nothing to tell.
  if (List1.listIndex() < 0) return;
  Form1& settings = program_.form1;
  settings.List2.setListIndex(List1.listIndex());
  List1.setTooltip(settings.ChekOut(tk::toByte(settings.List2.list(settings.List2.listIndex()))));
}

void Form5::Command1_Click() {
  program_.form1.clearCheaterList();
  List1.setTooltip(kSelectForDetails);
}

}  // namespace quellmark
