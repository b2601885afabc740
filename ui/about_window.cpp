#include "ui/about_window.h"

#include "ui/program.h"

namespace quellmark {

const char* const kCreditLines[kCreditLineCount] = {
    "Hello and welcome to PQM!",
    "Project Quellmark v1.1!",
    "The anti-cheating tool for JJ2",
    "Created by the Quellmark developers",
    "of the Quellmark Group",
    "",
    "Please report bugs and errors.",
    "E-mail: quellmark@example.org",
    "ICQ: 000-000-000",
    "",
    "Visit my site for the latest version.",
    "https://quellmark.example.org",
    "",
    "If you have any questions about PQM",
    "feel free to contact me and ask.",
    "And if you are new to PQM just hold",
    "the mouse pointer over any option",
    "and a help window will appear.",
    "",
    "This is my greatest project so far.",
    "Greetings to all members of the Quellmark Group",
    "and everyone else in the JJ2 Community.",
    "",
    "Thanks to Epic and Orange games...",
    "for making JazzJackrabbit 2 (best game)",
    "and all PQM betatesters for (B)testing.",
    "Special thanks goes to everyone",
    "who downloaded PQM and use it.",
    "",
    "Long live, JJ2 Community!",
    "Thanks again for downloading...",
    "\"It's easy when you know how.\"",
    "- the Quellmark developers",
};

namespace {

tk::FormDesign aboutDesign() {
  return {.caption = kAboutTitle,
          .clientWidth = 4335,
          .clientHeight = 2100,
          .showInTaskbar = false,
          .backColor = tk::kNavy,
          .backdrop = tk::Backdrop::About,
          .icon = 2};
}

}  // namespace

Form2::Form2(Program& program) : tk::Form(program.toolkit, aboutDesign()), program_(program) {
  onLoad = [this] { Form_Load(); };
  Timer2.onTimer = [this] { Timer2_Timer(); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  Command1.onClick = [this] { unload(); };
}

void Form2::Form_Load() { program_.toolkit.beep(); }

void Form2::Timer2_Timer() {
  cntTXT.setNumber(cntTXT.number() + 1);
  const int line = cntTXT.number();
  if (line >= 1 && line <= kCreditLineCount) Text1.setText(kCreditLines[line - 1]);
  if (line == kCreditLineCount + 1) {
    setCaption(kAboutTitle);
  } else {
    setCaption("");
    Numb.setText("0");
    Timer1.setEnabled(true);
  }
  Timer2.setEnabled(false);
}

void Form2::Timer1_Timer() {
  Numb.setNumber(Numb.number() + 1);
  const std::size_t position = static_cast<std::size_t>(Numb.number());
  const std::string& line = Text1.text();
  setCaption(caption() + (position <= line.size() ? line.substr(position - 1, 1) : " "));
  if (position > line.size()) {
    Timer1.setEnabled(false);
    Timer2.setEnabled(true);
  }
}

}  // namespace quellmark
