#include "gamelink/version_detection.h"

#include "gamelink/address_set.h"
#include "gamelink/game_link.h"

namespace gamelink {

std::uint8_t versionOfSignature(std::int32_t signature) {
  if (signature == kSignature123) return kDetected123;
  if (signature == kSignature124) return kDetected124;
  return kUnknownVersion;
}

namespace {

std::uint8_t detect(platform::System& system, platform::Handle hwnd) {
  const std::uint32_t pid = system.windowProcessId(hwnd);
  // A failed open reads nothing, which is no version; only a refusal to a
  // game run as administrator is told apart, as the host can mend it.
  ProcessHandleGuard phandle(system, system.openProcess(platform::kProcessAllAccess, false, pid));
  if (phandle.get() == 0 && runsAsAdministrator(0, system.openProcessError())) {
    return kRunsAsAdministratorToo;
  }
  std::int32_t work = 0;
  ReadGameMemory(system, phandle.get(), kVersionSignature, 1, work);
  return versionOfSignature(work);
}

}  // namespace

std::uint8_t AutoDet(platform::System& system, platform::Handle hwnd, const MessageSink& tell) {
  try {
    return detect(system, hwnd);
  } catch (...) {
    tell("Ouch! Error!", "Error");
    return kDetectionFailed;
  }
}

}  // namespace gamelink
