#pragma once
// A walk through one of the program's windows with the keyboard alone: keys
// typed as a keyboard types them, into the window in front, and after each
// one the control the focus settled on, as the window's thread reports it.
// The walk keeps what it found beside what it expected, one line per key,
// so that a failure shows the whole walk at once.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// Keys held together, the last one pressed last and let go first.
struct Chord {
  std::string name;
  std::vector<WORD> keys;
};

Chord key(const char* name, WORD virtualKey);
Chord shifted(const char* name, WORD virtualKey);
// Alt and a letter: the access key of that letter.
Chord alt(char letter);

// The control with the keyboard focus in the window's thread; null for none.
HWND focusOf(HWND window);
// A control as the walk's lines name it: its class and its text, or for a
// list, which one of its kind it is.
std::string focusName(HWND control);

class FocusWalk {
 public:
  // Brings the window to the front, where typed keys go.
  explicit FocusWalk(HWND window);

  // Types the chord and waits, a second at most, for the focus to reach
  // `expected`; then notes where it is.
  void press(const Chord& chord, HWND expected);
  // Notes where the focus is without a key: the start of the walk.
  void expectFocus(const char* what, HWND expected);

  const std::vector<std::string>& found() const { return found_; }
  const std::vector<std::string>& expected() const { return expected_; }

 private:
  void note(const std::string& what, HWND expected);

  HWND window_;
  std::vector<std::string> found_;
  std::vector<std::string> expected_;
};

// Types the chord into the window in front.
void type(const Chord& chord);

// A key going down or up, for keys a hand holds across others.
struct Stroke {
  WORD virtualKey;
  bool release;
};
// Types the strokes in their order into the window in front.
void typeStrokes(const std::vector<Stroke>& strokes);

}  // namespace e2e
