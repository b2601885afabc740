#include "ui/tray_data.h"

#include <algorithm>

namespace quellmark {

platform::TrayRecord MakeTrayData(std::int32_t window, std::uint32_t id, std::uint32_t flags,
                                  std::uint32_t callbackMessage, std::int32_t icon,
                                  const std::string& tip) {
  platform::TrayRecord record;
  record.cbSize = sizeof(platform::TrayRecord);
  record.hWnd = window;
  record.uID = id;
  record.uFlags = flags;
  record.uCallbackMessage = callbackMessage;
  record.hIcon = icon;
  std::string text = tip + '\0';
  text.resize(record.szTip.size(), ' ');
  std::copy(text.begin(), text.end(), record.szTip.begin());
  return record;
}

platform::BalloonRecord MakeBalloonData(const platform::TrayRecord& icon, const std::string& title,
                                        const std::string& text) {
  platform::BalloonRecord balloon;
  balloon.hWnd = icon.hWnd;
  balloon.uID = icon.uID;
  balloon.szInfoTitle = title;
  balloon.szInfo = text;
  return balloon;
}

}  // namespace quellmark
