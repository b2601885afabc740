#pragma once
// The program's windows and the services they share. The windows find each
// other here, as the forms of one program do. Made in app/, where each
// window's events are bound to the routines they run.

#include <functional>
#include <string>

#include "platform/system.h"
#include "toolkit/backend.h"
#include "ui/about_window.h"
#include "ui/cheater_list_window.h"
#include "ui/error_window.h"
#include "ui/guard_window.h"
#include "ui/settings_window.h"

namespace quellmark {

struct Program {
  Program(tk::Backend& toolkit, platform::System& system);

  // A message box with an OK button only and no icon.
  void tell(const std::string& text, const std::string& title) { toolkit.messageBox(text, title); }

  // The window flashes in the taskbar until the host turns to it.
  void flashUntilTurnedTo(platform::Handle window) {
    system.flashWindow(window, platform::kFlashAll | platform::kFlashUntilForeground);
  }

  // The cheater list window exists, hidden, from the first time its list is
  // used, so that entries added before it is first shown are in it.
  Form5& cheaterListWindow() {
    form5.load();
    return form5;
  }

  tk::Backend& toolkit;
  platform::System& system;
  // Told of every step a guard routine reaches, by its report prefix and step
  // text, inside the routine's failure frame: tests make a step fail here to
  // read the error line it gives. Empty in the program.
  std::function<void(const std::string& prefix, const std::string& step)> stepWatch;
  Form1 form1;
  Form2 form2;
  Form3 form3;
  Form4 form4;
  Form5 form5;
};

}  // namespace quellmark
