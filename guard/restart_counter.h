#pragma once
// The restart counter of the settings window: automatic restarts after errors
// count up, and one is forgiven every six minutes.

namespace quellmark {

class Form1;

// One tick of the settings window's one-minute timer.
void ForgivenessTick(Form1& settings);

}  // namespace quellmark
