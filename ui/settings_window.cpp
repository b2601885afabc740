#include "ui/settings_window.h"

#include "common/runtime_error.h"
#include "gamelink/game_link.h"
#include "gamelink/version_detection.h"
#include "toolkit/backend.h"
#include "ui/program.h"
#include "ui/reason_texts.h"
#include "ui/window_titles.h"

namespace quellmark {

namespace {

tk::FormDesign settingsDesign() {
  return {.caption = kSettingsTitle,
          .clientWidth = 3735,
          .clientHeight = 3015,
          .startPosition = tk::StartPosition::CenterScreen,
          .backdrop = tk::Backdrop::Settings};
}

constexpr const char* kServerCheated = "Project Quellmark has stopped because server cheated.";

// The scan interval for each entry of "Refresh time:".
constexpr int kRefreshIntervals[] = {100, 1000, 5000, 10000, 30000, 60000};

}  // namespace

Form1::Form1(Program& program) : tk::Form(program.toolkit, settingsDesign()), program_(program) {
  onLoad = [this] { Form_Load(); };
  // Closing the settings window ends the program, as "Exit" does: a hidden
  // program with no way back to its settings would help no host.
  onCloseBox = [this] { Command1_Click(); };
  Option1.onClick = [this](int index) { Option1_Click(index); };
  Check1.onClick = [this] { Check1_Click(); };
  Check15.onClick = [this] { Check15_Click(); };
  Command5.onClick = [this] { Command5_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Timer2.onTimer = [this] { Timer2_Timer(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  Command4.onClick = [this] { Command4_Click(); };
}

int Form1::refreshInterval() const {
  const int index = Combo2.listIndex();
  if (index < 0 || index >= static_cast<int>(std::size(kRefreshIntervals))) return 0;
  return kRefreshIntervals[index];
}

tk::Frame* Form1::pageFrame(int index) {
  switch (index) {
    case 0: return &Frame6;
    case 1: return &Frame1;
    case 2: return &Frame2;
    case 3: return &Frame3;
    case 4: return &Frame4;
    case 5: return &Frame5;
    default: return nullptr;
  }
}

std::uint8_t Form1::AutoDet(std::int32_t gameWindow) {
  return gamelink::AutoDet(program_.system, gameWindow,
                           [this](const std::string& text, const std::string& title) {
                             program_.tell(text, title);
                           });
}

void Form1::Form_Load() {
  Combo1.setListIndex(0);
  Combo2.setListIndex(2);
  Combo3.setListIndex(0);
  const std::int32_t game = program_.system.findWindow(gamelink::kGameWindowClass, nullptr);
  if (game != 0 && AutoDet(game) == gamelink::kDetected124) Combo1.setListIndex(1);
}

void Form1::Option1_Click(int index) {
  tk::Frame* shown = pageFrame(index);
  for (int page = 0; page <= 5; ++page) {
    if (pageFrame(page) != shown) pageFrame(page)->setVisible(false);
  }
  if (shown != nullptr) shown->setVisible(true);
}

void Form1::Check1_Click() {
  const bool idle = Check1.ticked();
  Option2(1).setEnabled(idle);
  Option2(2).setEnabled(idle);
  Option2(3).setEnabled(idle);
}

void Form1::Check15_Click() {
  if (Check15.ticked()) {
    Check14.setEnabled(true);
  } else {
    Check14.setValue(0);
    Check14.setEnabled(false);
  }
}

void Form1::Command5_Click() {
  const std::int32_t game = program_.system.findWindow(gamelink::kGameWindowClass, nullptr);
  if (game == 0) {
    program_.tell("Game not present in memory.", "Error");
    return;
  }
  switch (AutoDet(game)) {
    case gamelink::kUnknownVersion:
      program_.tell("Unknown version.", "Error");
      break;
    case gamelink::kRunsAsAdministratorToo:
      program_.tell(gamelink::kRunsAsAdministrator, "Error");
      break;
    case gamelink::kDetected123:
      Combo1.setListIndex(0);
      break;
    case gamelink::kDetected124:
      Combo1.setListIndex(1);
      break;
    default:
      break;
  }
}

void Form1::Command3_Click() { program_.form2.showModal(this); }

void Form1::Command1_Click() { program_.toolkit.endProgram(); }

std::int32_t Form1::findOwnWindow(const char* className) {
  return program_.system.findWindow(className, kSettingsTitle);
}

void Form1::Timer2_Timer() {
  Shwnd.setNumber(findOwnWindow(kOldFormClass));
  if (Shwnd.number() == 0) Shwnd.setNumber(findOwnWindow(kFormClass));
  if (Shwnd.number() == 0) Shwnd.setNumber(program_.system.foregroundWindow());
  Timer2.setEnabled(false);
}

std::string Form1::ChekOut(std::uint8_t code) {
  try {
    return detailOfCode(code);
  } catch (const std::exception& failure) {
    const tk::RuntimeError* known = dynamic_cast<const tk::RuntimeError*>(&failure);
    program_.tell(std::string(failure.what()) + "!",
                  "Error " + std::to_string(known != nullptr ? known->number() : 0));
    program_.tell("If the same thing happens again please clear the list.", "Warning!");
    return "";
  }
}

void Form1::AddCheater() {
  const Form3& guard = program_.form3;
  List1.addItem(guard.txtName.text(), 0);
  program_.cheaterListWindow().List1.addItem(guard.txtName.text(), 0);
  List2.addItem(guard.DonT.text(), 0);
}

void Form1::ServerCheat() {
  TellGuardStopped(kServerCheated, "Warning");
  Frame1.setVisible(false);
  Frame2.setVisible(false);
  Frame3.setVisible(false);
  Frame4.setVisible(false);
  Frame5.setVisible(true);
  Option1(5).select();
}

void Form1::GameUnreadable() {
  TellGuardStopped(kGameUnreadableNotice, "Error");
}

void Form1::TellGuardStopped(const std::string& text, const std::string& title) {
  if (!Check22.ticked()) program_.system.setForegroundWindow(Shwnd.number());
  // A program in the background may not take the front: the notice would
  // wait unseen behind the game. Every stop of guarding is told, and the
  // settings window flashes until the host turns to it.
  program_.form3.notices.tellGuardingStopped(text, handle());
  program_.tell(text, title);
}

void Form1::clearCheaterList() {
  List1.clear();
  List2.clear();
  program_.cheaterListWindow().List1.clear();
}

void Form1::List1_DblClick() {
  // A double click beside the entries selects nothing: there is nothing to show.
  if (List1.listIndex() < 0) return;
  List2.setListIndex(List1.listIndex());
  const std::uint8_t code = tk::toByte(List2.list(List2.listIndex()));
  program_.tell(ChekOut(code), "Details");
}

void Form1::Command4_Click() {
  clearCheaterList();
  List1.setTooltip(kSelectForDetails);
}

}  // namespace quellmark
