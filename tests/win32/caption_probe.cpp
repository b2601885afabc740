// Opens every window of the program on the real toolkit, in this process,
// and measures each caption against the control that shows it, with the
// control's own font and the room the system's drawing of that kind of control
// leaves for text. Captions the program sets while it runs (the guard status,
// the error window's countdown) are measured too. Prints one line per window
// whose captions all fit and one FAIL line per caption that does not.
//
//   caption_probe [DPI]   with DPI: first checks that the screen has it

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/win32/win32_system.h"
#include "toolkit/controls.h"
#include "toolkit/win32/win32_backend.h"

namespace {

int failures = 0;

void report(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// The pixels of a length in twips, as the toolkit turns them.
int pixels(int twips, int dpi) {
  return MulDiv(twips, dpi, 1440);
}

struct TextSize {
  int width = 0;
  int height = 0;       // of the lines, as DrawText lays them out
  int glyphHeight = 0;  // of one line without the leading above the letters
  int halfZero = 0;     // half the width of "0": the gap after a check mark
};

TextSize measure(HWND window, const std::string& text, int wrapWidth) {
  HDC dc = GetDC(window);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  TextSize size;
  RECT area{0, 0, wrapWidth, 0};
  UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextA(dc, text.c_str(), -1, &area, flags);
  size.width = area.right - area.left;
  size.height = area.bottom - area.top;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  size.glyphHeight = metrics.tmHeight - metrics.tmInternalLeading;
  INT zero = 0;
  GetCharWidth32A(dc, '0', '0', &zero);
  size.halfZero = zero / 2;
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return size;
}

struct Face {
  std::string name;
  bool scalable = false;
};

// Which face the system gave a control's font, and whether it scales.
Face faceOf(HWND window) {
  HDC dc = GetDC(window);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, face);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return {face, (metrics.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR)) != 0};
}

// Where a caption is measured: the room its control gives it.
struct Room {
  int width = 0;
  int height = 0;
  bool wraps = false;
};

// The room the system's controls leave for their text, in pixels: a push
// button keeps its edges and a margin of one pixel, a check box or option
// button its mark (12 pixels at 96 dpi and one more) and half a "0" after
// it, a group box seven pixels at each end of its caption.
Room roomFor(const tk::Control& control, HWND window, int dpi, const TextSize& text) {
  RECT client{};
  GetClientRect(window, &client);
  Room room{client.right, client.bottom, false};
  const int edge = GetSystemMetrics(SM_CXEDGE);
  switch (control.kind()) {
    case tk::Kind::Button:
      room.width -= 2 * (edge + 1) + 2;
      break;
    case tk::Kind::CheckBox:
    case tk::Kind::OptionButton:
      room.width -= 12 * dpi / 96 + 1 + text.halfZero + 2;
      break;
    case tk::Kind::Frame:
      room.width -= 2 * 7 + 2;
      break;
    case tk::Kind::Label:
      room.wraps = control.look().wordWrap || control.look().centred;
      break;
    default:
      break;
  }
  return room;
}

// A label sized to its text has room up to its container's right edge.
Room autoSizedRoom(const tk::Control& control, int dpi) {
  const tk::Control* container = control.container();
  if (container == nullptr) {
    const tk::FormDesign& form = control.form().design();
    return {pixels(form.clientWidth - control.place().left, dpi), 0, false};
  }
  return {pixels(container->place().width - control.place().left, dpi), 0, false};
}

// Empty when the caption fits; otherwise what it needs and what it has.
std::string misfit(const tk::Control& control, int dpi) {
  HWND window = reinterpret_cast<HWND>(control.native);
  const std::string& caption = control.caption();
  if (window == nullptr || caption.empty() || control.look().iconImage != 0) return "";
  // A bitmap face keeps its pixel size when the layout grows.
  const Face face = faceOf(window);
  if (!face.scalable) return "in the bitmap face " + face.name;
  if (control.kind() == tk::Kind::Label && control.look().autoSize) {
    const TextSize text = measure(window, caption, 0);
    const Room room = autoSizedRoom(control, dpi);
    if (text.width <= room.width) return "";
    return std::to_string(text.width) + " px wide, its container leaves " +
           std::to_string(room.width);
  }
  const TextSize plain = measure(window, caption, 0);
  const Room room = roomFor(control, window, dpi, plain);
  if (room.wraps) {
    const TextSize wrapped = measure(window, caption, room.width);
    if (wrapped.width <= room.width && wrapped.height <= room.height) return "";
    return std::to_string(wrapped.width) + " x " + std::to_string(wrapped.height) +
           " px wrapped, the label has " + std::to_string(room.width) + " x " +
           std::to_string(room.height);
  }
  if (plain.width <= room.width && plain.glyphHeight <= room.height) return "";
  return std::to_string(plain.width) + " x " + std::to_string(plain.glyphHeight) +
         " px, the control leaves " + std::to_string(room.width) + " x " +
         std::to_string(room.height);
}

// A caption the program sets while it runs, measured in its control.
struct RunTimeCaption {
  tk::Control* control;
  std::vector<std::string> captions;
};

struct Window {
  const char* name;
  tk::Form* form;
  std::vector<RunTimeCaption> runTime;
};

void checkWindow(const Window& window, int dpi) {
  const int before = failures;
  int fitting = 0;
  auto check = [&](const tk::Control& control) {
    const std::string problem = misfit(control, dpi);
    if (problem.empty()) {
      ++fitting;
      return;
    }
    report(false, std::string(window.name) + " " + control.name() + " \"" + control.caption() +
                      "\" at " + std::to_string(dpi) + " dpi: " + problem);
  };
  for (const tk::Control* control : window.form->controls()) check(*control);
  for (const RunTimeCaption& entry : window.runTime) {
    const std::string design = entry.control->caption();
    for (const std::string& caption : entry.captions) {
      entry.control->setCaption(caption);
      check(*entry.control);
    }
    entry.control->setCaption(design);
  }
  if (failures == before) {
    report(true, std::string(window.name) + ": " + std::to_string(fitting) + " captions fit at " +
                     std::to_string(dpi) + " dpi");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int dpi = screenDpi();
  if (argc > 1) {
    const int wanted = std::atoi(argv[1]);
    report(dpi == wanted, "the screen has " + std::to_string(wanted) + " dpi (it has " +
                              std::to_string(dpi) + ")");
  }

  platform::Win32System system;
  tk::Win32Backend toolkit(GetModuleHandleA(nullptr));
  quellmark::Program program(toolkit, system);
  // With "Idle server" ticked the error window opens with its countdown.
  program.form1.Check1.setValue(1);
  for (tk::Form* form : std::vector<tk::Form*>{&program.form1, &program.form2, &program.form3,
                                               &program.form4, &program.form5}) {
    form->load();
  }

  using quellmark::kError;
  using quellmark::kInitiating;
  using quellmark::kOnGuard;
  using quellmark::kSecuring;
  using quellmark::kStopping;
  const std::vector<Window> windows = {
      {"Form1 (settings)", &program.form1, {}},
      {"Form2 (about)", &program.form2, {}},
      {"Form3 (guard)",
       &program.form3,
       {{&program.form3.Label2, {kInitiating, kOnGuard, kSecuring, kStopping, kError}},
        {&program.form3.Command3, {"MENU", "STOP"}}}},
      {"Form4 (error)",
       &program.form4,
       {{&program.form4.Command2, {"Restart", "Restart (30)", "Restarting..."}}}},
      {"Form5 (cheater list)", &program.form5, {}},
  };
  std::printf("the settings window's text is in %s, the guard status in %s\n",
              faceOf(reinterpret_cast<HWND>(program.form1.Command1.native)).name.c_str(),
              faceOf(reinterpret_cast<HWND>(program.form3.Label2.native)).name.c_str());
  for (const Window& window : windows) checkWindow(window, dpi);

  std::printf("%d failed\n", failures);
  // Straight out: unloading the guard window would show the settings window.
  std::fflush(stdout);
  ExitProcess(static_cast<UINT>(failures));
}
