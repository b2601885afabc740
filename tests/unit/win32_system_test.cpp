// The Win32 back end of the system services, where the program's behaviour
// rests on what it hands the system and on what it gives back: run under
// Wine with the Windows builds of the unit tests.

#include "platform/win32/win32_system.h"

#include <gtest/gtest.h>

#include "platform/win32/shell_icon_record.h"
#include "tests/e2e/footprint.h"
#include "ui/guard_window.h"
#include "ui/tray_data.h"

namespace quellmark::testing {
namespace {

DWORD ownHandles() {
  return e2e::footprintOf(GetCurrentProcessId()).handles;
}

// The notices go by the answer: one of the system's own says whether a
// balloon shows; the unknown one, which a call that is not found gives,
// makes every notice flash the window as well.
TEST(Win32System, TheNotificationStateComesFromTheSystemsOwnCall) {
  platform::Win32System system;
  const int state = system.userNotificationState();
  EXPECT_NE(state, platform::kQunsUnknown);
  EXPECT_GE(state, platform::kQunsNotPresent);
  EXPECT_LE(state, platform::kQunsApp);
}

// Asked before every kick given up: each time the input desktop is opened,
// and closed again.
TEST(Win32System, AskingForTheInputDesktopHoldsNoHandle) {
  platform::Win32System system;
  ASSERT_TRUE(system.inputDesktopIsOurs());
  // The first look at the handle table opens a few handles of Wine's own.
  ownHandles();
  const DWORD before = ownHandles();
  ASSERT_GT(before, 0u);
  for (int i = 0; i < 30; ++i) system.inputDesktopIsOurs();
  EXPECT_EQ(ownHandles(), before);
}

// Why a game could not be opened is kept from the failed call itself (an
// administrator's game answers ERROR_ACCESS_DENIED); an open that succeeds
// leaves no error behind from an earlier one.
TEST(Win32System, AFailedOpenKeepsItsErrorAndAnOpenThatSucceedsClearsIt) {
  platform::Win32System system;
  // Process id 0 is the system's idle process, which nobody may open.
  EXPECT_EQ(system.openProcess(PROCESS_QUERY_INFORMATION, false, 0), 0u);
  EXPECT_EQ(system.openProcessError(), static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  const platform::Handle own =
      system.openProcess(PROCESS_QUERY_INFORMATION, false, GetCurrentProcessId());
  ASSERT_NE(own, 0u);
  EXPECT_EQ(system.openProcessError(), 0u);
  system.closeHandle(own);
}

// The shell sends the icon's events as the callback message the record names:
// without it they come as message 0, which nothing answers.
TEST(Win32System, TheIconTheShellIsToldOfCarriesTheProgramsRecord) {
  const platform::TrayRecord icon = MakeTrayData(0x1234, kTrayIconId, kTrayFlags,
                                                 kTrayCallbackMessage, 0x5678, "Quellmark Server");
  const NOTIFYICONDATAA shell = platform::win32::shellIconRecord(icon);
  EXPECT_EQ(shell.hWnd, reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)));
  EXPECT_EQ(shell.uID, kTrayIconId);
  EXPECT_EQ(shell.uCallbackMessage, kTrayCallbackMessage);
  EXPECT_EQ(shell.hIcon, reinterpret_cast<HICON>(static_cast<INT_PTR>(0x5678)));
}

// An icon of NOTIFYICON_VERSION_4 shows its tip only when the record asks.
TEST(Win32System, TheIconTheShellIsToldOfShowsItsTip) {
  const platform::TrayRecord icon = MakeTrayData(0x1234, kTrayIconId, kTrayFlags,
                                                 kTrayCallbackMessage, 0x5678, "Quellmark Server");
  const NOTIFYICONDATAA shell = platform::win32::shellIconRecord(icon);
  static_assert(kTrayFlags == (NIF_MESSAGE | NIF_ICON | NIF_TIP));
  EXPECT_EQ(shell.uFlags, kTrayFlags | NIF_SHOWTIP);
  EXPECT_STREQ(shell.szTip, "Quellmark Server");
}

}  // namespace
}  // namespace quellmark::testing
