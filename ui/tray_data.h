#pragma once
// The record that puts the guard window's icon into the notification area.

#include <cstdint>
#include <string>

#include "platform/tray_record.h"

namespace quellmark {

inline constexpr std::uint32_t kTrayFlags = 7;  // message + icon + tip
inline constexpr std::uint32_t kTrayIconId = 1;

// The tip text is followed by one zero character and filled with blanks to 64
// characters.
platform::TrayRecord MakeTrayData(std::int32_t window, std::uint32_t id, std::uint32_t flags,
                                  std::uint32_t callbackMessage, std::int32_t icon,
                                  const std::string& tip);

// A balloon from the icon the record put in the tray.
platform::BalloonRecord MakeBalloonData(const platform::TrayRecord& icon, const std::string& title,
                                        const std::string& text);

}  // namespace quellmark
