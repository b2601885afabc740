#include "ui/error_window.h"

#include <string>

#include "ui/program.h"

namespace quellmark {

namespace {

tk::FormDesign errorDesign() {
  return {.caption = "ERROR WARNING!",
          .clientWidth = 4455,
          .clientHeight = 3165,
          .backdrop = tk::Backdrop::Error,
          .icon = 5};
}

constexpr const char* kErrorNote =
    "Guarding stopped after an error. Switch to the Quellmark error window to see why.";

// The countdown's caption shows the seconds left, which Text2 counts.
std::string countdownCaption(const tk::HiddenField& secondsLeft) {
  return "Restart (" + secondsLeft.text() + ")";
}

constexpr int kHeightWithCountdown = 3930;
constexpr int kHeightWithoutCountdown = 3540;

}  // namespace

Form4::Form4(Program& program) : tk::Form(program.toolkit, errorDesign()), program_(program) {
  onLoad = [this] { Form_Load(); };
  onShown = [this] { Form_Shown(); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  Command2.onClick = [this] { Restart(); };
  Command3.onClick = [this] { GoMain(); };
  Command1.onClick = [this] { program_.toolkit.endProgram(); };
  Command4.onClick = [this] { Command4_Click(); };
}

void Form4::Form_Load() {
  const Form1& settings = program_.form1;
  if (settings.ErrorCount.number() < kRestartLimit && settings.Check1.ticked()) {
    Timer1.setEnabled(true);
    Command2.setCaption(countdownCaption(Text2));
    setOuterHeight(kHeightWithCountdown);
  }
}

// Opened by a program in the background, the window may stay behind the
// program in front, a game in full screen above all.
void Form4::Form_Shown() {
  program_.form3.notices.tellGuardingStopped(kErrorNote, handle());
}

void Form4::Timer1_Timer() {
  if (Text2.number() > 0) {
    Text2.setNumber(Text2.number() - 1);
    Command2.setCaption(countdownCaption(Text2));
    return;
  }
  Form1& settings = program_.form1;
  settings.ErrorCount.setNumber(settings.ErrorCount.number() + 1);
  Timer1.setEnabled(false);
  Restart();
}

void Form4::Command4_Click() {
  Timer1.setEnabled(false);
  Command2.setCaption("Restart");
  setOuterHeight(kHeightWithoutCountdown);
}

void Form4::Restart() {
  Command2.setCaption("Restarting...");
  unload();
  program_.form3.DieForm();
  // The failed routine's handler is still waiting in this window's modal
  // display: the new session starts once both have returned, so that restart
  // after restart starts from the message loop and not one level deeper.
  Form1& settings = program_.form1;
  program_.toolkit.post([&settings] { settings.TryAgain(); });
}

void Form4::GoMain() {
  unload();
  program_.form3.DieForm();
}

}  // namespace quellmark
