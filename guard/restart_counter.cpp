#include "guard/restart_counter.h"

#include "ui/settings_window.h"

namespace quellmark {

void ForgivenessTick(Form1& settings) {
  if (settings.Text1.number() > 0) {
    settings.Text1.setNumber(settings.Text1.number() - 1);
    return;
  }
  settings.Text1.setText("5");
  if (settings.ErrorCount.number() > 0) settings.ErrorCount.setNumber(settings.ErrorCount.number() - 1);
}

}  // namespace quellmark
