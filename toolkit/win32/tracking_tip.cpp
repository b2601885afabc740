#include "toolkit/win32/tracking_tip.h"

// After windows.h, which it needs.
#include <commctrl.h>

namespace tk::win32 {

namespace {

constexpr UINT_PTR kTrackedTool = 1;

TTTOOLINFOA trackedTool(HWND owner, const std::string& text) {
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner;
  tool.uId = kTrackedTool;
  tool.lpszText = const_cast<char*>(text.c_str());
  return tool;
}

}  // namespace

HWND MakeTrackingTip(HWND owner, HINSTANCE instance, int widthInPixels, DWORD styles) {
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | styles, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance,
                             nullptr);
  if (tip == nullptr) return nullptr;
  SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, widthInPixels);
  TTTOOLINFOA tool = trackedTool(owner, "");
  SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  return tip;
}

void ShowTrackingTip(HWND tip, HWND owner, const std::string& text, POINT at) {
  TTTOOLINFOA tool = trackedTool(owner, text);
  SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void HideTrackingTip(HWND tip, HWND owner) {
  TTTOOLINFOA tool = trackedTool(owner, "");
  SendMessageA(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace tk::win32
