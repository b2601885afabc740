#include "tests/benchmarks/metered_system.h"

#include <windows.h>
// Its FindWindow, a macro for FindWindowA, would rename the call's kind of
// that name here; nothing in this file calls FindWindow itself.
#undef FindWindow

#include <type_traits>

namespace bench {

std::int64_t counterNow() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double counterSeconds(std::int64_t ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

Meter MeteredSystem::total() const {
  Meter sum;
  for (const Meter& m : meters_) {
    sum.calls += m.calls;
    sum.ticks += m.ticks;
  }
  return sum;
}

template <class Work>
auto MeteredSystem::metered(Call call, Work&& work) {
  Meter& m = meters_[static_cast<std::size_t>(call)];
  ++m.calls;
  const std::int64_t start = counterNow();
  if constexpr (std::is_void_v<decltype(work())>) {
    work();
    m.ticks += counterNow() - start;
  } else {
    auto result = work();
    m.ticks += counterNow() - start;
    return result;
  }
}

platform::Handle MeteredSystem::findWindow(const char* className, const char* caption) {
  return metered(Call::FindWindow, [&] { return inner_.findWindow(className, caption); });
}

std::uint32_t MeteredSystem::windowProcessId(platform::Handle window) {
  return metered(Call::WindowProcessId, [&] { return inner_.windowProcessId(window); });
}

platform::Handle MeteredSystem::foregroundWindow() {
  return metered(Call::ForegroundWindow, [&] { return inner_.foregroundWindow(); });
}

bool MeteredSystem::setForegroundWindow(platform::Handle window) {
  return metered(Call::SetForegroundWindow, [&] { return inner_.setForegroundWindow(window); });
}

bool MeteredSystem::bringWindowToTop(platform::Handle window) {
  return metered(Call::BringWindowToTop, [&] { return inner_.bringWindowToTop(window); });
}

bool MeteredSystem::showWindowAsync(platform::Handle window, int command) {
  return metered(Call::ShowWindowAsync, [&] { return inner_.showWindowAsync(window, command); });
}

bool MeteredSystem::windowMinimized(platform::Handle window) {
  return metered(Call::WindowMinimized, [&] { return inner_.windowMinimized(window); });
}

platform::Handle MeteredSystem::openProcess(std::uint32_t access, bool inheritHandle,
                                            std::uint32_t processId) {
  return metered(Call::OpenProcess,
                 [&] { return inner_.openProcess(access, inheritHandle, processId); });
}

bool MeteredSystem::readProcessMemory(platform::Handle process, std::uint32_t address, void* buffer,
                                      std::size_t size, std::size_t* count) {
  return metered(Call::ReadProcessMemory,
                 [&] { return inner_.readProcessMemory(process, address, buffer, size, count); });
}

bool MeteredSystem::writeProcessMemory(platform::Handle process, std::uint32_t address,
                                       const void* data, std::size_t size, std::size_t* count) {
  return metered(Call::WriteProcessMemory,
                 [&] { return inner_.writeProcessMemory(process, address, data, size, count); });
}

bool MeteredSystem::closeHandle(platform::Handle handle) {
  return metered(Call::CloseHandle, [&] { return inner_.closeHandle(handle); });
}

std::uint32_t MeteredSystem::ownProcessId() {
  return metered(Call::OwnProcessId, [&] { return inner_.ownProcessId(); });
}

std::uint32_t MeteredSystem::sendInput(std::span<const platform::KeyInput> keys) {
  return metered(Call::SendInput, [&] { return inner_.sendInput(keys); });
}

bool MeteredSystem::keyDown(int virtualKey) {
  return metered(Call::KeyDown, [&] { return inner_.keyDown(virtualKey); });
}

std::uint16_t MeteredSystem::scanCodeOf(int virtualKey) {
  return metered(Call::ScanCode, [&] { return inner_.scanCodeOf(virtualKey); });
}

bool MeteredSystem::showBalloon(const platform::BalloonRecord& balloon) {
  return metered(Call::ShowBalloon, [&] { return inner_.showBalloon(balloon); });
}

bool MeteredSystem::flashWindow(platform::Handle window, std::uint32_t flags) {
  return metered(Call::FlashWindow, [&] { return inner_.flashWindow(window, flags); });
}

int MeteredSystem::userNotificationState() {
  return metered(Call::NotificationState, [&] { return inner_.userNotificationState(); });
}

bool MeteredSystem::registerSessionNotification(platform::Handle window) {
  return metered(Call::SessionNotification,
                 [&] { return inner_.registerSessionNotification(window); });
}

bool MeteredSystem::unregisterSessionNotification(platform::Handle window) {
  return metered(Call::SessionNotification,
                 [&] { return inner_.unregisterSessionNotification(window); });
}

bool MeteredSystem::inputDesktopIsOurs() {
  return metered(Call::InputDesktop, [&] { return inner_.inputDesktopIsOurs(); });
}

bool MeteredSystem::sessionConnected() {
  return metered(Call::SessionConnectState, [&] { return inner_.sessionConnected(); });
}

bool MeteredSystem::notifyIcon(std::uint32_t message, const platform::TrayRecord& record) {
  return metered(Call::NotifyIcon, [&] { return inner_.notifyIcon(message, record); });
}

void MeteredSystem::seedRandomFromClock() {
  metered(Call::SeedRandom, [&] { inner_.seedRandomFromClock(); });
}

double MeteredSystem::nextRandom() {
  return metered(Call::NextRandom, [&] { return inner_.nextRandom(); });
}

}  // namespace bench
