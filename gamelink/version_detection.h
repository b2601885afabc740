#pragma once
// Which game version owns a window, told by the signature byte of its image.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system.h"

namespace gamelink {

enum DetectedVersion : std::uint8_t {
  kDetectionFailed = 0,  // a message box has told the user
  kDetected123 = 1,
  kDetected124 = 2,
  kUnknownVersion = 3,
  kRunsAsAdministratorToo = 4,  // the game could not be opened: it runs as administrator
};

// The version a signature byte names; kUnknownVersion for any other byte.
std::uint8_t versionOfSignature(std::int32_t signature);

using MessageSink = std::function<void(const std::string& text, const std::string& title)>;

// Opens the window's process, reads the signature byte and closes the handle.
// A failed open or read reads as 0, an unknown version, except an open refused
// to a game run as administrator, which reads nothing. A run-time failure
// inside is told through the sink and gives kDetectionFailed.
std::uint8_t AutoDet(platform::System& system, platform::Handle hwnd, const MessageSink& tell);

}  // namespace gamelink
