#include "ui/host_notices.h"

#include "ui/guard_window.h"
#include "ui/program.h"
#include "ui/tray_data.h"

namespace quellmark {

void HostNotices::tellOfUnpunished(const std::string& action, const std::string& name,
                                   const std::string& why, const std::string& advice) {
  const std::string text = "Could not " + action + " " + name + ": " + why + ". " + advice;
  kept_.keepUnpunished(action, name, why, advice, program_.toolkit.minuteOfDay());
  if (!guard_.iconInTray()) return flashAndKeep();
  // Within the minute after a balloon the notice is only kept: the host
  // reads it with the others at the guard window.
  const std::int64_t now = program_.toolkit.milliseconds();
  if (lastBalloonAt_ && now - *lastBalloonAt_ < kBalloonSpacingMs) return;
  // A balloon Windows keeps out of sight tells nobody, and must not keep the
  // next one back for a minute.
  const Balloon balloon = showBalloon(text, guard_.handle());
  if (balloon != Balloon::NotUp) lastBalloonAt_ = now;
  if (balloon != Balloon::Seen) flashAndKeep();
}

// The guard window flashes; what it could not say waits for the host to
// turn to it, at once when he is looking at it already.
void HostNotices::flashAndKeep() {
  flash(guard_.handle());
  if (program_.system.foregroundWindow() == guard_.handle()) hostTurnedToGuardWindow();
}

// As a note at the status, which a screen reader reads as it shows; it
// stays while the window is in front and comes again at every turn to it
// until the host dismisses it. A window hidden or minimized shows it once it
// is shown again.
void HostNotices::hostTurnedToGuardWindow() {
  if (!guard_.visible() || guard_.windowState() == tk::WindowState::Minimized) return;
  const std::string action = program_.form1.Combo3.listIndex() == 0 ? "kick" : "ban";
  // What happened while he was away stays in the note until he dismisses
  // it: the next kick may take the front from him within a moment.
  const std::string summary = sinceLastLooked(action);
  if (summary.empty()) {
    since_ = Since{};
  } else {
    since_.told = true;
  }
  const std::size_t room = summary.empty() ? kNoteTextLimit : kNoteTextLimit - summary.size() - 1;
  std::string text = kept_.empty() ? "" : kept_.show(room);
  if (!summary.empty()) text = text.empty() ? summary : summary + " " + text;
  if (text.empty()) return;
  guard_.showNote(guard_.Label2, kBalloonTitle, text);
}

void HostNotices::hostTurnedAway() {
  if (since_.told) return;
  since_ = Since{};
  since_.awayAt = program_.toolkit.milliseconds();
  since_.awayMinute = program_.toolkit.minuteOfDay();
}

void HostNotices::noteDismissed() {
  kept_.dismissShown();
  since_ = Since{};
}

std::string HostNotices::sinceLastLooked(const std::string& action) const {
  if (!since_.awayAt || since_.caught == 0) return "";
  if (!since_.told && program_.toolkit.milliseconds() - *since_.awayAt < kAwayForSummaryMs) {
    return "";
  }
  const std::string punished = action == "kick" ? " kicked, " : " banned, ";
  return "Since " + ClockTime(since_.awayMinute) + ": " + std::to_string(since_.caught) +
         " caught, " + std::to_string(since_.punished) + punished +
         std::to_string(since_.unpunished) + " not " + (action == "kick" ? "kicked." : "banned.");
}

void HostNotices::tellGuardingStopped(const std::string& text, platform::Handle concernedWindow) {
  platform::System& system = program_.system;
  const platform::Handle front = system.foregroundWindow();
  if (front != 0 && system.windowProcessId(front) == system.ownProcessId()) return;
  if (guard_.iconInTray()) showBalloon(text, concernedWindow);
  if (concernedWindow != 0) flash(concernedWindow);
}

// Full screen, presentation mode or a locked desktop: Windows would take the
// balloon and show it to nobody. The quiet time after a first log-on holds
// back only balloons that ask for it, and ours do not: a host must hear of a
// cheater not kicked in his first hour as in any other. Where the system
// cannot say (its call missing or failing), the balloon goes up and the
// caller flashes the window as well, since the host may be in full screen.
HostNotices::Balloon HostNotices::showBalloon(const std::string& text, platform::Handle about) {
  platform::System& system = program_.system;
  const int state = system.userNotificationState();
  const bool seen =
      state == platform::kQunsAcceptsNotifications || state == platform::kQunsQuietTime;
  if (!seen && state != platform::kQunsUnknown) return Balloon::NotUp;
  if (!system.showBalloon(MakeBalloonData(guard_.TrayData, kBalloonTitle, text))) {
    return Balloon::NotUp;
  }
  balloonAbout_ = about;
  return seen ? Balloon::Seen : Balloon::MaybeSeen;
}

// A window hidden in the tray has no taskbar button to flash: it comes back
// to the taskbar, minimized, first.
void HostNotices::flash(platform::Handle window) {
  if (window == guard_.handle() && !guard_.visible()) guard_.showMinimizedInTaskbar();
  program_.flashUntilTurnedTo(window);
}

void HostNotices::sessionLocked(bool locked) {
  sessionLocked_ = locked;
  if (!sessionAway()) sessionBack();
}

void HostNotices::sessionConnected(bool connected) {
  sessionDisconnected_ = !connected;
  if (!sessionAway()) sessionBack();
}

// Connected and unlocked: the host sees the desktop again.
void HostNotices::sessionBack() {
  foundAway_ = false;
  tellUnpressed();
}

void HostNotices::sessionFoundBack() {
  sessionLocked_ = false;
  sessionDisconnected_ = false;
  sessionBack();
}

void HostNotices::desktopFoundBack() {
  if (!foundAway_ || sessionAway()) return;
  foundAway_ = false;
  tellUnpressed();
}

void HostNotices::countUnpressed(const std::string& name) {
  CountName(unpressed_, name);
}

int HostNotices::unpressedCount() const {
  return CountOfNames(unpressed_);
}

std::string HostNotices::unpressedNotice(const std::string& action) const {
  return UnpressedNotice(unpressed_, action, kBalloonTextLimit);
}

void HostNotices::tellUnpressed() {
  if (unpressed_.empty()) return;
  const std::string action = program_.form1.Combo3.listIndex() == 0 ? "kick" : "ban";
  const std::string text = unpressedNotice(action);
  const std::vector<NamedCount> names = std::move(unpressed_);
  unpressed_.clear();
  kept_.keepUnpressed(action, names, program_.toolkit.minuteOfDay());
  if (guard_.iconInTray() && showBalloon(text, guard_.handle()) == Balloon::Seen) return;
  flashAndKeep();
}

}  // namespace quellmark
