#pragma once
// One loaded form on screen: its top-level window, a child window for each of
// its controls, its tooltips and its background. The model's state is copied
// into the windows when it changes; what the user does is reported back by the
// back end, which owns these objects.
//
// A control of the model may be destroyed while its form's window still
// exists (a derived form's members go before the base form unloads), so
// everything needed for painting is copied here when the window is made, and
// the model's control is touched only after live() says it is still there.
//
// Where its parts are, one concern to a file:
//   form_window.cpp                making and unmaking: the window, icons, controls
//   form_window_display.cpp        model to screen: show(), placing, items, selection
//   form_window_lookup.cpp         screen to model: indexOf(), live(), liveControl()
//   form_window_painting.cpp       painting: the backdrop erased, brushes, control colours
//   system_colours.cpp             the backdrop made, and made again for the system's
//                                  colours and high contrast (makeBackground,
//                                  systemColoursChanged, highContrastColours)
//   form_window_focus.cpp          the focus remembered and restored
//   form_window_keyboard.cpp       tab stops, the default button, the dialog messages
//   form_window_tooltips.cpp       the tooltips of the controls
//   form_window_selection_tip.cpp  the tip beside a list's entry chosen with the keyboard
//   form_window_dpi.cpp            a new resolution (WM_DPICHANGED)

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/form.h"
#include "toolkit/win32/background.h"
#include "toolkit/win32/screen.h"
#include "toolkit/window_names.h"

namespace tk {
class Win32Backend;
}

namespace tk::win32 {

// Posted to a form's window when the user clicked its note or the note's
// close button.
inline constexpr UINT kNoteDismissed = WM_APP + 2;

inline constexpr const char* kPanelClass = "QuellmarkPanel";
inline constexpr int kFirstControlId = 100;

// The resolution of the monitor the window is on (GetDpiForWindow, from
// Windows 10 1607); before that, the system's, which is every window's.
int dpiOfWindow(HWND window);

// What a control becomes on screen.
enum class Shape { None, Label, Icon, PushButton, CheckBox, Radio, Combo, List, GroupBox, Panel, Edit };

struct ControlWindow {
  Control* control = nullptr;  // see live()
  Shape shape = Shape::None;
  HWND window = nullptr;
  int container = -1;  // index of the containing control; -1 for the form itself
  HFONT font = nullptr;
  std::optional<COLORREF> foreColor;
  std::optional<COLORREF> backColor;
  bool transparent = false;
  bool menuColorBackground = false;
  bool autoSize = false;
  bool wordWrap = false;
  bool hasTool = false;  // registered with the form's tooltip window
  bool inSight = true;   // some of it inside the client area
  std::optional<Font> fontDesign;  // to make the font again at another resolution
};

struct FormWindow {
  FormWindow(Win32Backend& backend, Form& form, Screen& screen);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // --- making and unmaking
  void create(HWND owner);
  void destroy();

  // --- model to screen
  void show(FormProperty what);
  void show(int index, Property what);

  // --- screen to model
  int indexOf(HWND child) const;
  // The model's control is still part of the form.
  bool live(int index) const;
  Control* liveControl(HWND child) const;

  // --- painting
  void eraseBackground(HDC dc);
  void makeBackground(SIZE size);
  // WM_SYSCOLORCHANGE or WM_SETTINGCHANGE: colours and backdrop anew.
  void systemColoursChanged(UINT message, WPARAM wParam, LPARAM lParam);
  void clientResized();
  // The brush for a WM_CTLCOLOR* message from a child, or nullptr when the
  // system's colours serve.
  HBRUSH controlColours(HDC dc, HWND child);
  void paintPanel(HWND panel);
  // NM_CUSTOMDRAW from a push button (its NMCUSTOMDRAW): an access key's
  // underline where it shows.
  LRESULT pushButtonDrawn(LPARAM customDraw);
  // A group box's title and border drawn by the toolkit (group_box_title.cpp).
  void drawGroupBoxHere(HWND box);
  void paintGroupBox(HWND box);

  // --- focus
  void rememberFocus();
  void restoreFocus();
  // Where the focus goes first: the default button, or the first tab stop.
  HWND firstFocus() const;
  // After a change to the controls: the focus, if `before` had it and is now
  // hidden, disabled or out of sight, goes on to a control in use.
  void keepFocusUsable(HWND before);

  // --- the tip beside a list's entry chosen with the keyboard
  void showSelectionTip(int index);
  void hideSelectionTip();
  // --- a note beside a control (Form::showNote)
  void showNote(const Control& at, const std::string& title, const std::string& text);
  void hideNote();
  // The user clicked the note or its close button (kNoteDismissed): true
  // when a note was up, which is now hidden.
  bool noteDismissed();
  // The note went by itself (TTN_POP), not by hideNote.
  void notePopped(const NMHDR& header);
  // The window moved or changed size: a note up goes with it, so that it
  // keeps off the window and on the screen.
  void windowPlaced();
  void placeNote();

  // --- resolution: the window's own, which follows its monitor
  int pixels(int twips) const { return MulDiv(twips, dpi, 1440); }
  // WM_DPICHANGED: every control placed from its twips and given its font
  // at the new resolution, the backdrop made again, and the window in the
  // rectangle the system suggests (or its own size at the new resolution).
  void dpiChanged(int newDpi, const RECT* suggested);

  // --- keyboard
  void showTabStops();
  void rememberDefaultButton();
  void nextControl(WPARAM wParam, LPARAM lParam);
  void focusControl(HWND target);
  void showDefaultBorder(HWND focus);
  // DM_GETDEFID's answer; DM_SETDEFID.
  LRESULT defaultIdAnswer() const;
  void setDefaultId(int id);

  Win32Backend& backend;
  Form& form;
  Screen& screen;
  HWND window = nullptr;
  HWND tooltips = nullptr;
  HWND selectionTip = nullptr;  // made when first needed; goes with the window
  HWND noteTip = nullptr;       // the same
  HWND noteAt = nullptr;        // the control the note is beside
  bool noteUp = false;
  bool hidingNote = false;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  std::vector<ControlWindow> controls;
  Background background;
  bool centreWhenShown = false;
  bool destroying = false;
  int inUse = 0;  // handlers of this window running right now
  HWND lastFocus = nullptr;
  int defaultId = 0;  // the control id of the default button; 0 for none
  int dpi = 96;

 private:
  void loadIcons();
  void releaseBrushes();
  void createTooltips();
  void createControls();
  void stackControls();
  void createControl(int index);
  RECT placeOf(int index) const;
  bool inSight(int index) const;
  HWND focusAfterLosing(int lost) const;
  void place(int index);
  void fitToText(int index);
  void showItems(int index);
  void showInsertedItem(int index);
  void fitScrollExtent(int index);
  void showSelection(int index);
  void showValue(int index);
  void showCaption(int index);
  void showVisibility(int index);
  void updateTool(int index);
  bool holds(int ancestor, int index) const;
  bool usesAreaTool(int index) const;
  void centreOnWorkArea();
  HBRUSH solidBrush(COLORREF color);
  HBRUSH highContrastColours(HDC dc, Shape shape) const;
  HBRUSH brushBehind(int index, HDC dc, HWND child);
  COLORREF inkBehind(int index) const;
  std::optional<COLORREF> colourBehind(int index) const;

  std::map<COLORREF, HBRUSH> brushes_;
};

}  // namespace tk::win32
