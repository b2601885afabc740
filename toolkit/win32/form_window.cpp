#include "toolkit/win32/form_window.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

#include "toolkit/controls.h"

namespace tk::win32 {

namespace {

// The Win32 class and the styles that make each shape.
struct ShapeClass {
  Shape shape;
  const char* className;
  DWORD style;
  DWORD extendedStyle;
};

constexpr ShapeClass kShapeClasses[] = {
    {Shape::Label, "Static", SS_NOTIFY | SS_NOPREFIX, 0},
    {Shape::Icon, "Static", SS_NOTIFY | SS_ICON, 0},
    {Shape::PushButton, "Button", WS_TABSTOP | BS_PUSHBUTTON, 0},
    {Shape::CheckBox, "Button", WS_TABSTOP | BS_CHECKBOX, 0},
    {Shape::Radio, "Button", WS_TABSTOP | BS_RADIOBUTTON, 0},
    {Shape::Combo, "ComboBox", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
    {Shape::List, "ListBox", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, WS_EX_CLIENTEDGE},
    {Shape::GroupBox, "Button", BS_GROUPBOX, 0},
    {Shape::Panel, kPanelClass, 0, 0},
    {Shape::Edit, "Edit", WS_TABSTOP | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE},
};

const ShapeClass& classOf(Shape shape) {
  for (const ShapeClass& entry : kShapeClasses) {
    if (entry.shape == shape) return entry;
  }
  return kShapeClasses[0];
}

Shape shapeOf(const Control& control) {
  const Look& look = control.look();
  switch (control.kind()) {
    case Kind::Label: return look.iconImage != 0 ? Shape::Icon : Shape::Label;
    case Kind::Button: return Shape::PushButton;
    case Kind::CheckBox: return Shape::CheckBox;
    case Kind::OptionButton: return Shape::Radio;
    case Kind::ComboBox: return Shape::Combo;
    case Kind::ListBox: return Shape::List;
    case Kind::TextBox: return Shape::Edit;
    case Kind::Frame:
      if (!look.borderless) return Shape::GroupBox;
      // A borderless frame without a colour of its own only groups and offsets.
      return look.backColor ? Shape::Panel : Shape::None;
  }
  return Shape::None;
}

DWORD styleOf(const Control& control, Shape shape) {
  DWORD style = WS_CHILD | classOf(shape).style;
  if (control.shownInForm()) style |= WS_VISIBLE;
  if (!control.enabled()) style |= WS_DISABLED;
  const Look& look = control.look();
  switch (shape) {
    case Shape::Label:
      // A label wraps at its width unless it is told not to.
      style |= look.centred ? SS_CENTER : look.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
      break;
    case Shape::PushButton: {
      const Role role = static_cast<const Button&>(control).role();
      if (role == Role::Default || role == Role::DefaultAndCancel) style |= BS_DEFPUSHBUTTON;
      break;
    }
    case Shape::Edit:
      if (look.multiLine) style |= ES_MULTILINE;
      if (look.readOnly) style |= ES_READONLY;
      if (look.verticalScroll) style |= WS_VSCROLL;
      break;
    default:
      break;
  }
  return style;
}

// A multi-line edit control breaks lines only at CR LF.
std::string windowsLineBreaks(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
    result += text[i];
  }
  return result;
}

std::string windowTextOf(const Control& control, Shape shape) {
  switch (shape) {
    case Shape::List: return control.name();  // how automation tells the lists apart
    case Shape::Combo: return "";
    case Shape::Edit: return windowsLineBreaks(static_cast<const TextBox&>(control).text());
    default: return control.caption();
  }
}

// Check boxes, option buttons and frames are drawn classically, so that
// they honour the colours we give them over the backdrops.
bool drawnClassically(Shape shape) {
  return shape == Shape::CheckBox || shape == Shape::Radio || shape == Shape::GroupBox;
}

std::optional<COLORREF> optionalColour(const std::optional<Color>& color) {
  if (!color) return std::nullopt;
  return colorRef(*color);
}

// The drop-down part of a combo box: room for about eight entries.
constexpr int kComboDropPixelsAt96 = 160;

constexpr int kTooltipWidthAt96 = 320;

}  // namespace

FormWindow::FormWindow(Win32Backend& owner, Form& shown, Screen& screenOfForm)
    : backend(owner), form(shown), screen(screenOfForm) {}

FormWindow::~FormWindow() { releaseBrushes(); }

// --- making and unmaking ---------------------------------------------------

void FormWindow::create(HWND owner) {
  const FormDesign& design = form.design();
  DWORD style = WS_OVERLAPPED | WS_CAPTION;
  if (design.controlBox) style |= WS_SYSMENU;
  const DWORD extendedStyle = design.border == Border::FixedToolWindow ? WS_EX_TOOLWINDOW : 0;
  RECT frame{0, 0, screen.pixels(design.clientWidth), screen.pixels(design.clientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);

  centreWhenShown = design.startPosition == StartPosition::CenterScreen;
  // The window procedure learns this object from the creation parameter and
  // sets `window` on WM_NCCREATE, before any other message arrives.
  CreateWindowExA(extendedStyle, kFormClass, form.caption().c_str(), style, CW_USEDEFAULT,
                  CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner,
                  nullptr, screen.instance(), this);
  if (window == nullptr) return;
  loadIcons();
  RECT client{};
  GetClientRect(window, &client);
  background.make(screen.held, {client.right, client.bottom}, design.backdrop, design.backColor);
  createTooltips();
  createControls();
}

void FormWindow::destroy() {
  destroying = true;
  if (window != nullptr) DestroyWindow(window);  // takes the controls and the tooltips along
  window = nullptr;
  tooltips = nullptr;
  // Nothing paints any more: the backdrop and the brushes go with the window.
  background.release();
  releaseBrushes();
}

void FormWindow::releaseBrushes() {
  for (auto& [color, brush] : brushes_) deleteCounted(brush, screen.held.brushes);
  brushes_.clear();
}

void FormWindow::loadIcons() {
  LPCSTR id = MAKEINTRESOURCEA(form.design().icon);
  icon = LoadIconA(screen.instance(), id);
  smallIcon = static_cast<HICON>(LoadImageA(screen.instance(), id, IMAGE_ICON,
                                            GetSystemMetrics(SM_CXSMICON),
                                            GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  if (icon == nullptr) icon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // IDI_APPLICATION
  if (smallIcon == nullptr) smallIcon = icon;
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

void FormWindow::createTooltips() {
  tooltips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                             screen.instance(), nullptr);
  // Long tips wrap instead of running across the screen.
  SendMessageA(tooltips, TTM_SETMAXTIPWIDTH, 0, MulDiv(kTooltipWidthAt96, screen.dpi(), 96));
}

void FormWindow::createControls() {
  const std::vector<Control*>& all = form.controls();
  controls.assign(all.size(), ControlWindow{});
  for (std::size_t i = 0; i < all.size(); ++i) {
    ControlWindow& entry = controls[i];
    entry.control = all[i];
    const auto container = std::find(all.begin(), all.end(), all[i]->container());
    entry.container = container == all.end() ? -1 : static_cast<int>(container - all.begin());
  }
  // In the order of the form's list, which is the order of the windows too.
  for (std::size_t i = 0; i < all.size(); ++i) createControl(static_cast<int>(i));
}

void FormWindow::createControl(int index) {
  ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  Control& control = *entry.control;
  const Look& look = control.look();
  entry.shape = shapeOf(control);
  entry.font = screen.font(look.font);
  entry.foreColor = optionalColour(look.foreColor);
  entry.backColor = optionalColour(look.backColor);
  entry.transparent = look.transparent;
  entry.menuColorBackground = look.menuColorBackground;
  entry.autoSize = look.autoSize;
  entry.wordWrap = look.wordWrap;
  if (entry.shape == Shape::None) {
    updateTool(index);
    return;
  }

  const ShapeClass& shapeClass = classOf(entry.shape);
  const RECT place = placeOf(index);
  entry.window = CreateWindowExA(
      shapeClass.extendedStyle, shapeClass.className, windowTextOf(control, entry.shape).c_str(),
      styleOf(control, entry.shape), place.left, place.top, place.right - place.left,
      place.bottom - place.top, window,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)), screen.instance(),
      entry.shape == Shape::Panel ? this : nullptr);
  control.native = reinterpret_cast<std::intptr_t>(entry.window);
  if (entry.window == nullptr) return;

  SendMessageA(entry.window, WM_SETFONT, reinterpret_cast<WPARAM>(entry.font), FALSE);
  if (drawnClassically(entry.shape)) SetWindowTheme(entry.window, L"", L"");
  if (entry.shape == Shape::Icon) {
    HICON image = LoadIconA(screen.instance(), MAKEINTRESOURCEA(look.iconImage));
    SendMessageA(entry.window, STM_SETICON, reinterpret_cast<WPARAM>(image), 0);
  }
  showItems(index);
  showValue(index);
  if (entry.autoSize) fitToText(index);
  updateTool(index);
}

// --- model to screen -------------------------------------------------------

void FormWindow::show(FormProperty what) {
  switch (what) {
    case FormProperty::Caption:
      SetWindowTextA(window, form.caption().c_str());
      break;
    case FormProperty::Visible:
      if (form.visible() && centreWhenShown) {
        centreWhenShown = false;
        centreOnWorkArea();
      }
      ShowWindow(window, form.visible() ? SW_SHOW : SW_HIDE);
      break;
    case FormProperty::Enabled:
      EnableWindow(window, form.enabled() ? TRUE : FALSE);
      break;
    case FormProperty::WindowState:
      ShowWindow(window, form.windowState() == WindowState::Minimized ? SW_MINIMIZE : SW_RESTORE);
      break;
    case FormProperty::OuterHeight: {
      RECT frame{};
      GetWindowRect(window, &frame);
      SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left,
                   screen.pixels(form.outerHeight()),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
  }
}

void FormWindow::show(int index, Property what) {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  switch (what) {
    case Property::Caption: showCaption(index); break;
    case Property::Tooltip: updateTool(index); break;
    case Property::Visible: showVisibility(index); break;
    case Property::Enabled:
      if (entry.window != nullptr) EnableWindow(entry.window, entry.control->enabled() ? TRUE : FALSE);
      break;
    case Property::Value: showValue(index); break;
    case Property::Items: showItems(index); break;
    case Property::ItemInserted: showInsertedItem(index); break;
    case Property::ListIndex: showSelection(index); break;
    case Property::Text:
      if (entry.window != nullptr) {
        SetWindowTextA(entry.window, windowTextOf(*entry.control, entry.shape).c_str());
      }
      break;
    case Property::Place:
      // What the control holds moves with it.
      for (std::size_t i = 0; i < controls.size(); ++i) {
        if (holds(index, static_cast<int>(i))) place(static_cast<int>(i));
      }
      break;
  }
}

RECT FormWindow::placeOf(int index) const {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  const Place place = entry.control->placeInForm();
  RECT rect{screen.pixels(place.left), screen.pixels(place.top), 0, 0};
  rect.right = rect.left + screen.pixels(place.width);
  rect.bottom = rect.top + screen.pixels(place.height);
  // A combo box's window includes the list that drops down.
  if (entry.shape == Shape::Combo) rect.bottom += MulDiv(kComboDropPixelsAt96, screen.dpi(), 96);
  return rect;
}

void FormWindow::place(int index) {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  if (entry.window != nullptr) {
    const RECT rect = placeOf(index);
    SetWindowPos(entry.window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (entry.autoSize) fitToText(index);
  }
  if (usesAreaTool(index)) updateTool(index);
}

void FormWindow::fitToText(int index) {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  if (entry.shape != Shape::Label) return;
  const std::string& text = entry.control->caption();
  HDC dc = GetDC(entry.window);
  HGDIOBJ previous = SelectObject(dc, entry.font);
  SIZE size{};
  if (entry.wordWrap) {
    // Wrapping text keeps its width and takes the height it needs.
    RECT area{0, 0, screen.pixels(entry.control->place().width), 0};
    DrawTextA(dc, text.c_str(), -1, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    size = {area.right - area.left, area.bottom - area.top};
  } else {
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  if (text.empty()) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    size.cy = metrics.tmHeight;
  }
  SelectObject(dc, previous);
  ReleaseDC(entry.window, dc);
  SetWindowPos(entry.window, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::showCaption(int index) {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  if (entry.window == nullptr) return;
  SetWindowTextA(entry.window, windowTextOf(*entry.control, entry.shape).c_str());
  if (entry.autoSize) fitToText(index);
}

void FormWindow::showVisibility(int index) {
  // Hiding a frame hides everything in it, however deep.
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!holds(index, static_cast<int>(i))) continue;
    const ControlWindow& entry = controls[i];
    if (entry.window != nullptr) {
      ShowWindow(entry.window, entry.control->shownInForm() ? SW_SHOWNA : SW_HIDE);
    }
    if (usesAreaTool(static_cast<int>(i))) updateTool(static_cast<int>(i));
  }
}

void FormWindow::showValue(int index) {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  int checked = 0;
  if (entry.shape == Shape::CheckBox) {
    checked = static_cast<const CheckBox*>(entry.control)->value();
  } else if (entry.shape == Shape::Radio) {
    checked = static_cast<const OptionButton*>(entry.control)->selected() ? 1 : 0;
  } else {
    return;
  }
  SendMessageA(entry.window, BM_SETCHECK, checked == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
}

void FormWindow::showItems(int index) {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  if (entry.shape != Shape::List && entry.shape != Shape::Combo) return;
  const bool list = entry.shape == Shape::List;
  const auto& items = static_cast<const ListControl*>(entry.control)->items();
  const LRESULT top = list ? SendMessageA(entry.window, LB_GETTOPINDEX, 0, 0) : 0;
  SendMessageA(entry.window, WM_SETREDRAW, FALSE, 0);
  SendMessageA(entry.window, list ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageA(entry.window, list ? LB_ADDSTRING : CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(item.c_str()));
  }
  if (list) SendMessageA(entry.window, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  SendMessageA(entry.window, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(entry.window, nullptr, TRUE);
  showSelection(index);
}

void FormWindow::showInsertedItem(int index) {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  if (entry.shape != Shape::List && entry.shape != Shape::Combo) return;
  const auto* list = static_cast<const ListControl*>(entry.control);
  const int at = list->lastInserted();
  SendMessageA(entry.window, entry.shape == Shape::List ? LB_INSERTSTRING : CB_INSERTSTRING,
               static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(list->list(at).c_str()));
  showSelection(index);
}

void FormWindow::showSelection(int index) {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  if (entry.shape != Shape::List && entry.shape != Shape::Combo) return;
  const int selected = static_cast<const ListControl*>(entry.control)->listIndex();
  SendMessageA(entry.window, entry.shape == Shape::List ? LB_SETCURSEL : CB_SETCURSEL,
               static_cast<WPARAM>(selected), 0);
}

// --- tooltips ----------------------------------------------------------------

// Frames let the mouse through to the form, so their tip belongs to their area
// of the form rather than to a window of their own.
bool FormWindow::usesAreaTool(int index) const {
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  return entry.window == nullptr || entry.shape == Shape::GroupBox;
}

void FormWindow::updateTool(int index) {
  ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  const std::string& text = entry.control->tooltip();
  const bool area = usesAreaTool(index);
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = window;
  if (area) {
    tool.uFlags = TTF_SUBCLASS;
    tool.uId = static_cast<UINT_PTR>(kFirstControlId + index);
    tool.rect = placeOf(index);
  } else {
    tool.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
    tool.uId = reinterpret_cast<UINT_PTR>(entry.window);
  }
  tool.lpszText = const_cast<char*>(text.c_str());

  const bool wanted = !text.empty() && (!area || entry.control->shownInForm());
  if (!wanted) {
    if (entry.hasTool) SendMessageA(tooltips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    entry.hasTool = false;
  } else if (!entry.hasTool) {
    entry.hasTool = SendMessageA(tooltips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
  } else {
    if (area) SendMessageA(tooltips, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageA(tooltips, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// --- screen to model ---------------------------------------------------------

int FormWindow::indexOf(HWND child) const {
  if (child == nullptr || GetParent(child) != window) return -1;
  const int index = GetDlgCtrlID(child) - kFirstControlId;
  if (index < 0 || index >= static_cast<int>(controls.size())) return -1;
  return controls[static_cast<std::size_t>(index)].window == child ? index : -1;
}

bool FormWindow::live(int index) const {
  if (index < 0 || index >= static_cast<int>(controls.size())) return false;
  const Control* control = controls[static_cast<std::size_t>(index)].control;
  const auto& all = form.controls();
  return std::find(all.begin(), all.end(), control) != all.end();
}

Control* FormWindow::liveControl(HWND child) const {
  const int index = indexOf(child);
  return live(index) ? controls[static_cast<std::size_t>(index)].control : nullptr;
}

bool FormWindow::holds(int ancestor, int index) const {
  for (int i = index; i >= 0; i = controls[static_cast<std::size_t>(i)].container) {
    if (i == ancestor) return true;
  }
  return false;
}

// --- painting ----------------------------------------------------------------

void FormWindow::eraseBackground(HDC dc) {
  RECT client{};
  GetClientRect(window, &client);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  FillRect(dc, &client, background.brush());
}

void FormWindow::clientResized() {
  RECT client{};
  GetClientRect(window, &client);
  const SIZE size{client.right, client.bottom};
  if (size.cx <= 0 || size.cy <= 0 || background.fits(size)) return;
  background.make(screen.held, size, form.design().backdrop, form.design().backColor);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HBRUSH FormWindow::solidBrush(COLORREF color) {
  HBRUSH& brush = brushes_[color];
  if (brush == nullptr) brush = counted(CreateSolidBrush(color), screen.held.brushes);
  return brush;
}

// The colour of the nearest container that has one, if any does.
std::optional<COLORREF> FormWindow::colourBehind(int index) const {
  for (int i = controls[static_cast<std::size_t>(index)].container; i >= 0;
       i = controls[static_cast<std::size_t>(i)].container) {
    const ControlWindow& container = controls[static_cast<std::size_t>(i)];
    if (container.backColor) return container.backColor;
  }
  return std::nullopt;
}

COLORREF FormWindow::inkBehind(int index) const {
  const std::optional<COLORREF> colour = colourBehind(index);
  return colour ? inkOn(*colour) : background.ink();
}

HBRUSH FormWindow::brushBehind(int index, HDC dc, HWND child) {
  if (const std::optional<COLORREF> colour = colourBehind(index)) return solidBrush(*colour);
  // Line the form's brush up with the form, wherever the control sits.
  POINT origin{0, 0};
  MapWindowPoints(child, window, &origin, 1);
  SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  return background.brush();
}

HBRUSH FormWindow::controlColours(HDC dc, HWND child) {
  const int index = indexOf(child);
  if (index < 0) return nullptr;
  const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
  switch (entry.shape) {
    case Shape::Label:
    case Shape::Icon:
    case Shape::CheckBox:
    case Shape::Radio:
    case Shape::GroupBox:
      SetTextColor(dc, entry.foreColor.value_or(inkBehind(index)));
      if (entry.backColor && !entry.transparent) {
        SetBkColor(dc, *entry.backColor);
        SetBkMode(dc, OPAQUE);
        return solidBrush(*entry.backColor);
      }
      SetBkMode(dc, TRANSPARENT);
      return brushBehind(index, dc, child);
    case Shape::Edit:
    case Shape::List: {
      if (!entry.backColor && !entry.foreColor && !entry.menuColorBackground &&
          entry.shape == Shape::List) {
        return nullptr;
      }
      const int systemBack = entry.menuColorBackground ? COLOR_MENU : COLOR_WINDOW;
      const COLORREF back = entry.backColor.value_or(GetSysColor(systemBack));
      SetTextColor(dc, entry.foreColor.value_or(GetSysColor(COLOR_WINDOWTEXT)));
      SetBkColor(dc, back);
      SetBkMode(dc, OPAQUE);
      return entry.backColor ? solidBrush(back) : GetSysColorBrush(systemBack);
    }
    default:
      return nullptr;
  }
}

// A coloured frame paints its colour around what it holds, never over it:
// its contents are windows of their own, further down the order of windows.
void FormWindow::paintPanel(HWND panel) {
  const int index = indexOf(panel);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(panel, &paint);
  if (index >= 0) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const ControlWindow& inner = controls[i];
      if (static_cast<int>(i) == index || inner.window == nullptr ||
          !IsWindowVisible(inner.window) || !holds(index, static_cast<int>(i))) {
        continue;
      }
      RECT rect{};
      GetWindowRect(inner.window, &rect);
      MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&rect), 2);
      ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    const ControlWindow& entry = controls[static_cast<std::size_t>(index)];
    RECT client{};
    GetClientRect(panel, &client);
    FillRect(dc, &client, solidBrush(entry.backColor.value_or(GetSysColor(COLOR_BTNFACE))));
  }
  EndPaint(panel, &paint);
}

void FormWindow::centreOnWorkArea() {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- focus -----------------------------------------------------------------

void FormWindow::rememberFocus() {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(window, focus)) lastFocus = focus;
}

void FormWindow::restoreFocus() {
  if (lastFocus != nullptr && IsChild(window, lastFocus) && IsWindowVisible(lastFocus) &&
      IsWindowEnabled(lastFocus)) {
    SetFocus(lastFocus);
    return;
  }
  // The first control that takes the focus; an option button that is not
  // selected would select itself on getting it, so it is passed over.
  for (const ControlWindow& entry : controls) {
    if (entry.window == nullptr || !IsWindowVisible(entry.window) ||
        !IsWindowEnabled(entry.window) ||
        (GetWindowLongPtrA(entry.window, GWL_STYLE) & WS_TABSTOP) == 0) {
      continue;
    }
    if (entry.shape == Shape::Radio &&
        SendMessageA(entry.window, BM_GETCHECK, 0, 0) != BST_CHECKED) {
      continue;
    }
    SetFocus(entry.window);
    return;
  }
  SetFocus(window);
}

}  // namespace tk::win32
