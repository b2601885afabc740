#pragma once
// What the host hears while he looks elsewhere: a cheater who could not be
// kicked, guarding that stopped, kicks that a locked desktop kept from being
// pressed. A balloon from the tray icon where Windows would show one, else
// the window concerned flashes in the taskbar until he turns to it. Nothing
// is brought to the front by force. Every notice of a kick not pressed is
// kept until the host dismisses the note that tells it at the guard window,
// since a balloon goes by in a few seconds and a flash is over at the glance.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "platform/tray_record.h"
#include "ui/kept_notices.h"

namespace quellmark {

struct Program;
class Form3;

// A kick notice at most this often: a host who missed one does not need a stream.
inline constexpr std::int64_t kBalloonSpacingMs = 60000;
inline constexpr const char* kBalloonTitle = "Quellmark Server";
// The guard window's note says what happened meanwhile to a host who has
// looked elsewhere for at least this long.
inline constexpr std::int64_t kAwayForSummaryMs = 60000;
static_assert(std::char_traits<char>::length(kBalloonTitle) < platform::kBalloonTitleField);
// What a balloon's text holds, its zero aside.
inline constexpr std::size_t kBalloonTextLimit = platform::kBalloonTextField - 1;
// What the note at the guard window holds. It is a tooltip, whose text is
// not cut to a record's field and wraps at the tip's width: the size
// commctrl.h gives a tip's text (INFOTIPSIZE), its zero aside. A notice left
// out is not lost: only what the note showed is dismissed.
inline constexpr std::size_t kNoteTextLimit = 1024 - 1;

class HostNotices {
 public:
  HostNotices(Program& program, Form3& guard) : program_(program), guard_(guard) {}

  // A cheater the punishment could not kick or ban ("kick" or "ban"), why,
  // and what the host can do: kept for the host's turn to the guard window,
  // and from the tray a balloon, one a minute at most; outside the tray, or
  // when Windows would hide the balloon, the guard window flashes in the
  // taskbar.
  void tellOfUnpunished(const std::string& action, const std::string& name, const std::string& why,
                        const std::string& advice);
  // The guard window came to the front: what happened since the host last
  // looked (after a minute away) and every notice he has not dismissed are
  // told in a note.
  void hostTurnedToGuardWindow();
  // He turned elsewhere: what happens from now on is news at his return.
  void hostTurnedAway();
  // He clicked the note or its close button: what it showed is read, and
  // what happens from now on is counted afresh.
  void noteDismissed();
  // What the return note counts: a cheater handed to the punishment, his
  // command pressed, or not.
  void countCaught() { ++since_.caught; }
  void countPunished() { ++since_.punished; }
  void countUnpunished() { ++since_.unpunished; }
  // "Since 23:10: 41 caught, 38 kicked, 3 not kicked." when the host has
  // been away a minute and someone was caught meanwhile, and from then on,
  // counting on, until he dismisses the note; else empty.
  std::string sinceLastLooked(const std::string& action) const;
  // Guarding stopped: never held back by the minute of the kick notices.
  // Unless a window of this program is in front (the host sees it), a balloon
  // from the tray where one can show, and the concerned window flashes in
  // the taskbar until the host turns to it, whatever the balloon did.
  void tellGuardingStopped(const std::string& text, platform::Handle concernedWindow);

  // --- the desktop the host left (locked, screen saver, disconnected)
  // Told by the session's notifications. Locked and disconnected are apart:
  // a locked session connected again is still at its lock screen, and the
  // host is back only once it is both connected and unlocked.
  void sessionLocked(bool locked);
  void sessionConnected(bool connected);
  // A press found the desktop away though no notification said so (none
  // comes for a session locked before guarding began, and Wine sends none).
  void desktopFoundAway() { foundAway_ = true; }
  // A press found the desktop the host's again.
  void desktopFoundBack();
  // The session's notifications said the desktop is locked or disconnected.
  bool sessionAway() const { return sessionLocked_ || sessionDisconnected_; }
  // Either: no kick can be pressed now.
  bool desktopAway() const { return sessionAway() || foundAway_; }
  // A kick found the game in front on the host's own connected desktop: the
  // host is back, whatever unlock the notifications missed.
  void sessionFoundBack();
  // A new guard window knows nothing of the session until told: what the
  // last one heard may be stale by now. Kicks it counted while away, with no
  // window left to hear the host come back, wait for a press that goes in.
  void sessionUnknown() {
    foundAway_ = foundAway_ || sessionAway();
    sessionLocked_ = false;
    sessionDisconnected_ = false;
  }
  // A cheater reset but not kicked while the desktop was away.
  void countUnpressed(const std::string& name);
  // "While the desktop was locked, ..." with as many names as fit.
  std::string unpressedNotice(const std::string& action) const;
  int unpressedCount() const;
  // The window the last balloon shown is about (0: none): a click on the
  // balloon leads there.
  platform::Handle balloonAbout() const { return balloonAbout_; }

 private:
  // What became of a balloon: not up, up where Windows says the host sees
  // it, or up where nothing says whether he does.
  enum class Balloon { NotUp, Seen, MaybeSeen };
  Balloon showBalloon(const std::string& text, platform::Handle about);
  void flash(platform::Handle window);
  void tellUnpressed();
  void flashAndKeep();
  void sessionBack();

  Program& program_;
  Form3& guard_;
  // When the last kick balloon went up; kept from one session to the next,
  // so that restarts do not bring one each.
  std::optional<std::int64_t> lastBalloonAt_;
  platform::Handle balloonAbout_ = 0;
  bool sessionLocked_ = false;
  bool sessionDisconnected_ = false;
  bool foundAway_ = false;
  // The players not kicked while away, each with how often, in order.
  std::vector<NamedCount> unpressed_;
  // What the host has not yet dismissed.
  KeptNotices kept_;
  // Since the host last looked at the guard window, or, once the note told
  // it, since then until he dismisses it.
  struct Since {
    std::optional<std::int64_t> awayAt;
    bool told = false;
    int awayMinute = 0;
    int caught = 0;
    int punished = 0;
    int unpunished = 0;
  };
  Since since_;
};

}  // namespace quellmark
