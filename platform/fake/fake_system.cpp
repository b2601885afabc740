#include "platform/fake/fake_system.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

// What was recorded, leaving the record as roomy as it was, so that a test
// taking it after every run does not make it grow again each time.
template <typename T>
std::vector<T> takeAll(std::vector<T>& record) {
  std::vector<T> taken;
  taken.reserve(record.capacity());
  taken.swap(record);
  return taken;
}

}  // namespace

FakeSystem::FakeSystem() { addProcess(kOwnProcessId); }

void FakeSystem::countCall(SystemCall call) {
  ++callsMade_;
  calls_.push_back(call);
  if (onCall) onCall(call);
  if (faults.vanishAfterCalls > 0 && --faults.vanishAfterCalls == 0) {
    faults.vanishAfterCalls = -1;
    endGame();
  }
}

bool FakeSystem::readsFailNow() const {
  return faults.readFails ||
         (faults.readsFailFromCall > 0 && callsMade_ >= faults.readsFailFromCall);
}

bool FakeSystem::writesFailNow() const {
  return faults.writeFails ||
         (faults.writesFailFromCall > 0 && callsMade_ >= faults.writesFailFromCall);
}

std::vector<SystemCall> FakeSystem::takeCalls() {
  return takeAll(calls_);
}

Handle FakeSystem::addWindow(const std::string& className, const std::string& caption,
                             std::uint32_t processId, bool visible) {
  return addWindow({0, className, caption, processId, visible});
}

Handle FakeSystem::addWindow(FakeWindow window) {
  if (window.handle == 0) {
    window.handle = nextWindow_;
    nextWindow_ += 0x10;
  }
  windows_.push_back(std::move(window));
  return windows_.back().handle;
}

void FakeSystem::removeWindow(Handle window) {
  std::erase_if(windows_, [window](const FakeWindow& w) { return w.handle == window; });
  if (foreground_ == window) foreground_ = 0;
  flashingUntilInFront_.erase(window);
}

void FakeSystem::setWindowCaption(Handle window, const std::string& caption) {
  for (FakeWindow& w : windows_) {
    if (w.handle == window) w.caption = caption;
  }
}

void FakeSystem::setWindowVisible(Handle window, bool visible) {
  for (FakeWindow& w : windows_) {
    if (w.handle == window) w.visible = visible;
  }
}

void FakeSystem::setWindowMinimized(Handle window, bool minimized) {
  for (FakeWindow& w : windows_) {
    if (w.handle == window) w.minimized = minimized;
  }
}

void FakeSystem::setWindowTakesFocus(Handle window, bool takesFocus) {
  for (FakeWindow& w : windows_) {
    if (w.handle == window) w.takesFocus = takesFocus;
  }
}

void FakeSystem::setWindowOwner(Handle window, Handle owner) {
  for (FakeWindow& w : windows_) {
    if (w.handle == window) w.owner = owner;
  }
}

bool FakeSystem::hasTaskbarButton(Handle window) const {
  const FakeWindow* w = this->window(window);
  if (w == nullptr || !w->visible) return false;
  return w->appWindow || (w->owner == 0 && !w->toolWindow);
}

bool FakeSystem::flashingInTaskbar(Handle window) const {
  return flashingUntilInFront_.count(window) != 0 && hasTaskbarButton(window);
}

void FakeSystem::takeForeground(Handle window) {
  const Handle from = foreground_;
  foreground_ = window;
  flashingUntilInFront_.erase(window);
  if (from != window && onForegroundChange) onForegroundChange(from, window);
}

const FakeWindow* FakeSystem::window(Handle window) const {
  for (const FakeWindow& w : windows_) {
    if (w.handle == window) return &w;
  }
  return nullptr;
}

std::uint8_t FakeSystem::Memory::get(std::uint32_t address) const {
  auto page = pages_.find(address >> kPageBits);
  return page == pages_.end() ? 0 : (*page->second)[address & ((1u << kPageBits) - 1)];
}

void FakeSystem::Memory::set(std::uint32_t address, std::uint8_t value) {
  auto page = pages_.find(address >> kPageBits);
  if (page == pages_.end()) {
    page = pages_.emplace(address >> kPageBits, std::make_unique<Page>()).first;
  }
  (*page->second)[address & ((1u << kPageBits) - 1)] = value;
}

void FakeSystem::addProcess(std::uint32_t processId) { processes_[processId] = Process{}; }

Handle FakeSystem::startGame(std::uint32_t processId) {
  addProcess(processId);
  return addWindow("DDWndClass", "Jazz Jackrabbit 2", processId);
}

void FakeSystem::endGame(std::uint32_t processId) {
  std::vector<Handle> gone;
  for (const FakeWindow& w : windows_) {
    if (w.processId == processId) gone.push_back(w.handle);
  }
  for (Handle h : gone) removeWindow(h);
  if (auto it = processes_.find(processId); it != processes_.end()) it->second.alive = false;
}

bool FakeSystem::processAlive(std::uint32_t processId) const {
  auto it = processes_.find(processId);
  return it != processes_.end() && it->second.alive;
}

void FakeSystem::poke(std::uint32_t processId, std::uint32_t address,
                      const std::vector<std::uint8_t>& bytes) {
  pokeBytes(processId, address, bytes.data(), bytes.size());
}

void FakeSystem::pokeBytes(std::uint32_t processId, std::uint32_t address,
                           const std::uint8_t* bytes, std::size_t size) {
  Process& process = processes_[processId];
  for (std::size_t i = 0; i < size; ++i) {
    process.memory.set(address + static_cast<std::uint32_t>(i), bytes[i]);
  }
}

void FakeSystem::poke8(std::uint32_t address, std::uint8_t value, std::uint32_t processId) {
  pokeBytes(processId, address, &value, 1);
}

void FakeSystem::poke16(std::uint32_t address, std::int16_t value, std::uint32_t processId) {
  const auto v = static_cast<std::uint16_t>(value);
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  pokeBytes(processId, address, bytes, 2);
}

void FakeSystem::poke32(std::uint32_t address, std::int32_t value, std::uint32_t processId) {
  const auto v = static_cast<std::uint32_t>(value);
  const std::uint8_t bytes[] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                static_cast<std::uint8_t>(v >> 16),
                                static_cast<std::uint8_t>(v >> 24)};
  pokeBytes(processId, address, bytes, 4);
}

std::vector<std::uint8_t> FakeSystem::peek(std::uint32_t address, std::size_t size,
                                           std::uint32_t processId) const {
  std::vector<std::uint8_t> bytes(size, 0);
  auto it = processes_.find(processId);
  if (it == processes_.end()) return bytes;
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = it->second.memory.get(address + static_cast<std::uint32_t>(i));
  }
  return bytes;
}

std::uint8_t FakeSystem::peek8(std::uint32_t address, std::uint32_t processId) const {
  auto it = processes_.find(processId);
  return it == processes_.end() ? 0 : it->second.memory.get(address);
}

std::int32_t FakeSystem::peek32(std::uint32_t address, std::uint32_t processId) const {
  std::uint32_t value = 0;
  for (std::uint32_t i = 4; i-- > 0;) value = (value << 8) | peek8(address + i, processId);
  return static_cast<std::int32_t>(value);
}

std::vector<std::uint32_t> FakeSystem::takeWrites() {
  std::vector<std::uint32_t> addresses;
  for (const FakeWrite& write : takeWriteRecords()) addresses.push_back(write.address);
  return addresses;
}

std::vector<FakeRead> FakeSystem::takeReads() {
  return takeAll(reads_);
}

std::vector<FakeWrite> FakeSystem::takeWriteRecords() {
  return takeAll(writes_);
}

namespace {

// FindWindowA compares class names and captions without regard to case. The
// program's names are plain ASCII, so folding ASCII letters does it here.
bool sameIgnoringCase(const std::string& name, const char* wanted) {
  const std::size_t length = std::strlen(wanted);
  if (name.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const auto a = static_cast<unsigned char>(name[i]);
    const auto b = static_cast<unsigned char>(wanted[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

}  // namespace

Handle FakeSystem::findWindow(const char* className, const char* caption) {
  countCall(SystemCall::FindWindow);
  if (faults.noWindow) return 0;
  for (const FakeWindow& w : windows_) {
    if (className != nullptr && !sameIgnoringCase(w.className, className)) continue;
    if (caption != nullptr && !sameIgnoringCase(w.caption, caption)) continue;
    return w.handle;
  }
  return 0;
}

std::uint32_t FakeSystem::windowProcessId(Handle window) {
  countCall(SystemCall::WindowProcessId);
  const FakeWindow* w = this->window(window);
  return w == nullptr ? 0 : w->processId;
}

Handle FakeSystem::foregroundWindow() {
  countCall(SystemCall::ForegroundWindow);
  return foreground_;
}

bool FakeSystem::mayTakeForeground() const {
  if (desktopAway_) return false;
  if (!foregroundLocked) return true;
  const FakeWindow* front = window(foreground_);
  return front == nullptr || front->processId == kOwnProcessId;
}

bool FakeSystem::setForegroundWindow(Handle window) {
  countCall(SystemCall::SetForegroundWindow);
  if (this->window(window) == nullptr || !mayTakeForeground()) return false;
  takeForeground(window);
  if (onShowWindow) onShowWindow(window, -1);
  return true;
}

bool FakeSystem::bringWindowToTop(Handle window) {
  countCall(SystemCall::BringWindowToTop);
  broughtToTop_.push_back(window);
  // A top-level window brought to the top is activated, where the front may
  // be taken.
  if (this->window(window) == nullptr || !mayTakeForeground()) return false;
  takeForeground(window);
  return true;
}

bool FakeSystem::showWindowAsync(Handle window, int command) {
  countCall(SystemCall::ShowWindowAsync);
  if (this->window(window) == nullptr) return false;
  // The minimizing and restoring commands; the others (SW_SHOW, SW_HIDE, ...)
  // leave a minimized window minimized. The desktop keeps no order of its
  // windows, so the activation stays where it was: SW_MINIMIZE's handing it
  // to the next window, and SW_SHOWMINIMIZED's taking it, are not modelled
  // (the program sends neither).
  constexpr int kMinimizing[] = {2, 6, 7, 11};  // SW_SHOWMINIMIZED, SW_MINIMIZE, ...
  // SW_SHOWNORMAL, SW_MAXIMIZE, SW_SHOWNOACTIVATE, SW_RESTORE
  constexpr int kRestoring[] = {1, 3, 4, 9};
  if (std::find(std::begin(kMinimizing), std::end(kMinimizing), command) !=
      std::end(kMinimizing)) {
    setWindowMinimized(window, true);
  } else if (std::find(std::begin(kRestoring), std::end(kRestoring), command) !=
             std::end(kRestoring)) {
    setWindowMinimized(window, false);
  }
  if (onShowWindow) onShowWindow(window, command);
  return true;
}

bool FakeSystem::windowMinimized(Handle window) {
  countCall(SystemCall::WindowMinimized);
  const FakeWindow* w = this->window(window);
  return w != nullptr && w->minimized;
}

Handle FakeSystem::keyboardFocusOf(Handle window) const {
  const FakeWindow* w = this->window(window);
  // A thread whose window is not the active one has no focus either: the
  // focus is taken from it with the activation.
  const bool active = window == foreground_ && !desktopAway_;
  return w != nullptr && active && !w->minimized && w->takesFocus ? window : 0;
}

Handle FakeSystem::openProcess(std::uint32_t access, bool, std::uint32_t processId) {
  countCall(SystemCall::OpenProcess);
  if (faults.openFails) {
    openError_ = faults.openError;
    return 0;
  }
  // Refused as for a process whose rights do not allow it: the program always
  // asks for everything.
  if (access != kProcessAllAccess) {
    openError_ = kErrorAccessDenied;
    return 0;
  }
  if (!processAlive(processId)) {
    openError_ = kErrorInvalidParameter;
    return 0;
  }
  openError_ = 0;
  const Handle handle = nextHandle_;
  nextHandle_ += kHandleStep;
  handles_[handle] = processId;
  ++handlesOpened_;
  return handle;
}

const FakeSystem::Process* FakeSystem::liveProcessOfHandle(Handle handle) const {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return nullptr;
  auto process = processes_.find(it->second);
  if (process == processes_.end() || !process->second.alive) return nullptr;
  return &process->second;
}

bool FakeSystem::touchesInaccessible(std::uint32_t address, std::size_t size) const {
  if (faults.inaccessible.empty()) return false;
  for (std::size_t i = 0; i < size; ++i) {
    if (faults.inaccessible.count(address + static_cast<std::uint32_t>(i)) != 0) return true;
  }
  return false;
}

bool FakeSystem::readProcessMemory(Handle process, std::uint32_t address, void* buffer,
                                   std::size_t size, std::size_t* count) {
  countCall(SystemCall::ReadProcessMemory);
  if (faults.readThrows) {
    if (faults.readsBeforeThrow == 0) throw std::runtime_error("Simulated failure inside a read");
    --faults.readsBeforeThrow;
  }
  reads_.push_back({address, size});
  if (count != nullptr) *count = 0;
  const Process* target = liveProcessOfHandle(process);
  if (readsFailNow() || target == nullptr || touchesInaccessible(address, size)) return false;
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (std::size_t i = 0; i < size; ++i) {
    out[i] = target->memory.get(address + static_cast<std::uint32_t>(i));
  }
  if (count != nullptr) *count = size;
  return true;
}

bool FakeSystem::writeProcessMemory(Handle process, std::uint32_t address, const void* data,
                                    std::size_t size, std::size_t* count) {
  countCall(SystemCall::WriteProcessMemory);
  if (count != nullptr) *count = 0;
  auto it = handles_.find(process);
  if (writesFailNow() || it == handles_.end() || !processAlive(it->second) ||
      touchesInaccessible(address, size)) {
    return false;
  }
  const auto* in = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> bytes(in, in + size);
  pokeBytes(it->second, address, in, size);
  writes_.push_back({address, std::move(bytes)});
  if (count != nullptr) *count = size;
  return true;
}

bool FakeSystem::closeHandle(Handle handle) {
  countCall(SystemCall::CloseHandle);
  return handles_.erase(handle) != 0;
}

std::uint32_t FakeSystem::ownProcessId() {
  countCall(SystemCall::OwnProcessId);
  return kOwnProcessId;
}

std::uint32_t FakeSystem::sendInput(std::span<const KeyInput> keys) {
  countCall(SystemCall::SendInput);
  std::size_t taken = desktopAway_ ? 0 : keys.size();
  if (faults.inputsTaken >= 0)
    taken = std::min(taken, static_cast<std::size_t>(faults.inputsTaken));
  const FakeWindow* front = window(foreground_);
  // A minimized window in front gets the keys as system keys and a game
  // submits nothing on them. A restored one without a focus window gets
  // system keys too, but a game that plays so reads its keys from the input
  // stream (DirectInput, raw input, GetAsyncKeyState), where Enter is Enter.
  const bool noEnterTaken = front != nullptr && front->minimized;
  for (const KeyInput& key : keys.first(taken)) {
    keyEvents_.push_back({key, foreground_});
    if (noEnterTaken) continue;
    if (key.virtualKey != kVkReturn || (key.flags & kKeyEventKeyUp) != 0) continue;
    enterPresses_.push_back(foreground_);
    if (onEnter) onEnter(foreground_);
  }
  return static_cast<std::uint32_t>(taken);
}

bool FakeSystem::keyDown(int virtualKey) {
  countCall(SystemCall::KeyDown);
  // GetAsyncKeyState answers zero while this desktop is not the active one.
  return !desktopAway_ && keysHeld.count(virtualKey) != 0;
}

std::uint16_t FakeSystem::scanCodeOf(int virtualKey) {
  countCall(SystemCall::ScanCode);
  // The keys of a US keyboard the program has to do with.
  switch (virtualKey) {
    case kVkReturn:
      return 0x1C;
    case kVkShift:
      return 0x2A;
    case kVkControl:
      return 0x1D;
    case kVkMenu:
      return 0x38;
    default:
      return 0;
  }
}

void FakeSystem::seedRandomFromClock() {
  countCall(SystemCall::SeedRandom);
  ++randomSeeds_;
}

double FakeSystem::nextRandom() {
  countCall(SystemCall::NextRandom);
  if (nextRandom_ < randoms_.size()) return randoms_[nextRandom_++];
  return 0.5;
}

}  // namespace platform
