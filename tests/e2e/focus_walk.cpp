#include "tests/e2e/focus_walk.h"

#include <chrono>

#include "tests/e2e/desktop_driver.h"

namespace e2e {

namespace {

INPUT keyInput(WORD virtualKey, bool release) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  // A keyboard sends scan codes too; some programs go by them alone.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Where a list is among the window's lists of its kind.
int indexAmongItsKind(HWND control) {
  const std::string kind = className(control);
  int index = 0;
  for (HWND sibling : children(GetParent(control))) {
    if (sibling == control) return index;
    if (className(sibling) == kind) ++index;
  }
  return -1;
}

}  // namespace

Chord key(const char* name, WORD virtualKey) {
  return {name, {virtualKey}};
}

Chord shifted(const char* name, WORD virtualKey) {
  return {name, {VK_SHIFT, virtualKey}};
}

Chord alt(char letter) {
  const char upper =
      static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
  return {std::string("Alt+") + upper, {VK_MENU, static_cast<WORD>(upper)}};
}

void type(const Chord& chord) {
  std::vector<INPUT> inputs;
  for (WORD k : chord.keys) inputs.push_back(keyInput(k, false));
  for (auto k = chord.keys.rbegin(); k != chord.keys.rend(); ++k)
    inputs.push_back(keyInput(*k, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void typeStrokes(const std::vector<Stroke>& strokes) {
  std::vector<INPUT> inputs;
  for (const Stroke& stroke : strokes)
    inputs.push_back(keyInput(stroke.virtualKey, stroke.release));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

std::string focusName(HWND control) {
  if (control == nullptr) return "nothing";
  const std::string kind = className(control);
  if (GetParent(control) == nullptr || (GetWindowLongA(control, GWL_STYLE) & WS_CHILD) == 0) {
    return "the window \"" + windowText(control) + "\"";
  }
  if (_stricmp(kind.c_str(), "ComboBox") == 0 || _stricmp(kind.c_str(), "ListBox") == 0 ||
      _stricmp(kind.c_str(), "Edit") == 0) {
    return kind + " #" + std::to_string(indexAmongItsKind(control));
  }
  return kind + " \"" + windowText(control) + "\"";
}

FocusWalk::FocusWalk(HWND window) : window_(window) {
  SetForegroundWindow(window);
  waitUntil([&] { return GetForegroundWindow() == window; });
}

void FocusWalk::press(const Chord& chord, HWND expected) {
  type(chord);
  note(chord.name, expected);
}

void FocusWalk::expectFocus(const char* what, HWND expected) {
  note(what, expected);
}

void FocusWalk::note(const std::string& what, HWND expected) {
  waitUntil([&] { return focusOf(window_) == expected; });
  found_.push_back(what + ": " + focusName(focusOf(window_)));
  expected_.push_back(what + ": " + focusName(expected));
}

}  // namespace e2e
