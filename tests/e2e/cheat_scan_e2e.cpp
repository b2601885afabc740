// The cheat scan and the punishment in the real program, beside the stand-in
// game that carries out the chat command.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gamelink/address_set.h"
#include "tests/e2e/foreground_thief.h"
#include "tests/e2e/guard_options.h"
#include "tests/e2e/quellmark_session.h"
#include "tests/e2e/standin_log.h"
#include "tests/e2e/write_set.h"
#include "toolkit/window_names.h"
#include "ui/guard_messages.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
namespace player = gamelink::player;

// The scan code and flags of each Enter key message the stand-in received.
std::vector<std::string> enterKeys(const std::vector<StandinEvent>& events) {
  std::vector<std::string> keys;
  for (const StandinEvent& event : eventsOfKind(events, "key")) {
    keys.push_back(event.operands[0] + " " + event.operands[1] + " " + event.operands[2]);
  }
  return keys;
}

// Bytes 0 to 58 of the chat line as the punishment leaves them: a space, the
// command from byte 1, zeros after.
std::vector<std::uint8_t> chatCommand(const std::string& command) {
  std::vector<std::uint8_t> line(gamelink::kChatLineBytes, 0);
  line[0] = ' ';
  std::copy(command.begin(), command.end(), line.begin() + 1);
  return line;
}

std::vector<std::string> commandsCarriedOut(const std::vector<StandinEvent>& events) {
  std::vector<std::string> done;
  for (const StandinEvent& event : events) {
    if (event.kind == "kick" || event.kind == "ban")
      done.push_back(event.kind + " " + event.operands[0]);
  }
  return done;
}

std::vector<std::vector<std::uint8_t>> chatLinesAtEnter(const std::vector<StandinEvent>& events) {
  std::vector<std::vector<std::uint8_t>> lines;
  for (const StandinEvent& event : eventsOfKind(events, "enter"))
    lines.push_back(hexBytes(event.operands[0]));
  return lines;
}

class CheatScanE2E : public QuellmarkSession {
 protected:
  // A scan every 0.1 s, and the action taken against cheaters.
  void chooseFastScan(HWND settings, int action = 0) {
    chooseFastestScan(settings);
    selectCombo(nthChild(settings, "ComboBox", 2), action);
    settle(milliseconds(100));
  }
  std::uint32_t at(int slot, const gamelink::Field& field, int version = 0) {
    return gamelink::slotAddress(gamelink::addressSet(version), slot, field);
  }
  std::vector<std::string> listed(HWND settings) {
    return listItems(nthChild(settings, "ListBox", 0));
  }
  // The "Details" box of an entry of the settings window's list.
  std::string details(HWND settings, int entry) {
    HWND list = nthChild(settings, "ListBox", 0);
    // Selected from outside, as automation tools and screen readers select,
    // the list tells its owner nothing; the double click still acts on it.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    PostMessageA(settings, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(list));
    OpenBox box = waitForMessageBox(tool.id());
    answer(box);
    waitUntil([&] { return !messageBoxOpen(tool.id()); });
    return box.title == "Details" ? box.text : "(" + box.title + ") " + box.text;
  }
  std::vector<std::uint8_t> chatLine(const GameMemory& memory, int bytes, int version = 0) {
    std::vector<std::uint8_t> line;
    const std::uint32_t chat = gamelink::addressSet(version).chatBuffer;
    for (int k = 0; k < bytes; ++k)
      line.push_back(memory.read8(chat + static_cast<std::uint32_t>(k)));
    return line;
  }
};

TEST_F(CheatScanE2E, CheatersAtStartAreListedResetAndKickedOnceEach) {
  const std::string log = freshLogPath("kick.log");
  startGame("--version 1.23 --log " + log +
            " --player 1 Host --player 7 Lori --set 7 hearts 9"
            " --set 7 weapon 2 --set 7 ammo1 40 --player 12 Jazz --set 12 shield 5");
  HWND settings = startTool();
  chooseFastScan(settings);
  GameMemory memory(game.id());
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  // Beside the game's window rather than under it, for the screenshot.
  SetWindowPos(guard, nullptr, 700, 560, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // "SECURING" from the catch until the scan that follows the kick.
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "SECURING"; }, milliseconds(3000)));
  screenshot("guard_securing");
  waitForEvents(log, "kick", 2);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  settle(milliseconds(500));  // long enough for a second kick, were there one

  const std::vector<StandinEvent> events = readStandinLog(log);
  EXPECT_EQ(commandsCarriedOut(events), (std::vector<std::string>{"kick 7", "kick 12"}));
  EXPECT_EQ(chatLinesAtEnter(events), (std::vector<std::vector<std::uint8_t>>{
                                          chatCommand("kick 7"), chatCommand("kick 12")}));
  // Each Enter as a keyboard's: the scan code 1C, pressed and released.
  EXPECT_EQ(enterKeys(events),
            (std::vector<std::string>{"down 1c 00", "up 1c c0", "down 1c 00", "up 1c c0"}));
  EXPECT_EQ(listed(settings), (std::vector<std::string>{"Jazz", "Lori"}));
  EXPECT_EQ(memory.read32(at(7, player::hearts)), 3);
  EXPECT_EQ(memory.read32(at(7, player::weapon)), 0);
  EXPECT_EQ(memory.read32(gamelink::ammoAddress(gamelink::kVersion123, 7, 1)), 0);
  EXPECT_EQ(memory.read32(at(7, player::character)), 54);
  EXPECT_EQ(memory.read32(at(7, player::posX)), 0x200000);
  EXPECT_EQ(memory.read32(at(7, player::posY)), 0x200000);
  EXPECT_EQ(memory.read32(at(12, player::shield)), 0);
  EXPECT_EQ(memory.read8(gamelink::kVersion123.letcount), 10);
  pressKey(guard, VK_ESCAPE);
}

TEST_F(CheatScanE2E, TwoCheatersAreBannedLowerSlotFirstAndListedNewestFirst) {
  const std::string log = freshLogPath("ban.log");
  startGame("--version 1.24 --log " + log +
            " --rejoin 100 --player 1 Host --player 7 Seven"
            " --player 3 Three --set 7 coins 4 --set 3 shield 9");
  HWND settings = startTool();
  chooseFastScan(settings, 1);
  tickBox(settings, "Misc", "No Coins");
  GameMemory memory(game.id());
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(waitUntil([&] { return memory.read32(at(7, player::inUse, 1)) == 0; }));
  EXPECT_EQ(memory.read32(at(3, player::inUse, 1)), 0);
  EXPECT_EQ(memory.read32(at(3, player::character, 1)), 55);
  // A banned name cannot come back.
  const std::vector<StandinEvent> refused = waitForEvents(log, "refused", 2);
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].operands[0], "3");
  EXPECT_EQ(refused[1].operands[0], "7");
  const std::vector<StandinEvent> events = readStandinLog(log);
  EXPECT_EQ(commandsCarriedOut(events), (std::vector<std::string>{"ban 3", "ban 7"}));
  EXPECT_EQ(chatLinesAtEnter(events),
            (std::vector<std::vector<std::uint8_t>>{chatCommand("ban 3"), chatCommand("ban 7")}));
  EXPECT_EQ(memory.read8(gamelink::kVersion124.letcount), 10);
  pressKey(guard, VK_ESCAPE);
  ASSERT_TRUE(waitUntil([&] { return isVisible(settings); }));
  click(child(settings, "Button", "Cheater list"));
  settle(milliseconds(200));
  EXPECT_EQ(listed(settings), (std::vector<std::string>{"Seven", "Three"}));
  EXPECT_EQ(details(settings, 0), "This player had some coins.");
  EXPECT_EQ(details(settings, 1), "Unknown shield detected!");
}

TEST_F(CheatScanE2E, ACheatingHostStopsTheSessionWithTheNotice) {
  startGame("--version 1.23 --player 1 Host --player 2 Guest --set 1 food 3");
  HWND settings = startTool();
  chooseFastScan(settings);
  tickBox(settings, "Misc", "No Food");
  click(child(settings, "Button", "Server"));
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  OpenBox box = waitForMessageBox(tool.id());
  EXPECT_EQ(box.text, "Project Quellmark has stopped because server cheated.");
  EXPECT_EQ(box.title, "Warning");
  EXPECT_FALSE(IsWindow(guard));
  EXPECT_TRUE(isVisible(settings));
  answer(box);
  EXPECT_TRUE(waitUntil([&] { return isVisible(groupBox(settings, "Cheater list")); }));
  EXPECT_FALSE(isVisible(groupBox(settings, "Server")));
  EXPECT_EQ(listed(settings), std::vector<std::string>{"Host"});
  screenshot("settings_cheater_list");
  GameMemory memory(game.id());
  EXPECT_EQ(memory.read32(at(1, player::food)), 3);  // the host is not reset
}

TEST_F(CheatScanE2E, WithAnotherWindowInFrontNothingIsTypedAndTheScanTriesAgain) {
  for (bool idle : {false, true}) {
    SCOPED_TRACE(idle ? "idle server" : "no idle server");
    startGame("--version 1.23 --player 1 Host --player 2 Guest");
    HWND settings = startTool();
    chooseFastScan(settings);
    if (idle) tickBox(settings, "Idle server", "Idle server");
    GameMemory memory(game.id());
    HWND guard = startGuarding(settings);
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
    {
      ForegroundThief thief;
      memory.write32(at(2, player::hearts), 8);
      EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ERROR"; }, milliseconds(2000)));
      EXPECT_EQ(memory.read32(at(2, player::hearts)), 3);  // reset, not kicked
      EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
      EXPECT_EQ(chatLine(memory, 64), std::vector<std::uint8_t>(64, 0));
      EXPECT_EQ(memory.read8(gamelink::kVersion123.letcount), 0);
      // The scan runs again 151 ms later and guards on.
      EXPECT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }, milliseconds(1000)));
    }
    ASSERT_TRUE(bringToFront(windowOfProcess(game.id(), "DDWndClass")));
    memory.write32(at(2, player::hearts), 8);
    EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::inUse)) == 0; }));
    EXPECT_EQ(listed(settings), (std::vector<std::string>{"Guest", "Guest"}));
    tool.kill();
    game.kill();
  }
}

TEST_F(CheatScanE2E, FromTheTrayABalloonTellsOfACheaterNotKickedAndNothingIsTypedElsewhere) {
  const std::string log = freshLogPath("balloon.log");
  startGame("--version 1.23 --log " + log + " --player 1 Host --player 2 Spaz");
  HWND settings = startTool();
  chooseFastScan(settings);
  GameMemory memory(game.id());
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  ASSERT_TRUE(waitUntil([&] { return guardStatus(guard) == "ON GUARD"; }));
  PostMessageA(guard, WM_COMMAND, quellmark::kMinimizeCommand, 0);
  ASSERT_TRUE(waitUntil([&] { return !isVisible(guard); }));
  {
    ForegroundThief thief;
    settle(milliseconds(100));
    EXPECT_FALSE(balloonShown());
    memory.write32(at(2, player::hearts), 8);
    EXPECT_TRUE(waitUntil([&] { return memory.read32(at(2, player::hearts)) == 3; }));
    // Wine's tray shows a balloon a moment after it is asked for one.
    EXPECT_TRUE(waitUntil(balloonShown, milliseconds(5000)));
    screenshot("balloon_not_kicked");
    EXPECT_EQ(thief.keysTyped(), 0);
    EXPECT_EQ(memory.read32(at(2, player::inUse)), 1);
  }
  EXPECT_TRUE(eventsOfKind(readStandinLog(log), "key").empty());
  PostMessageA(guard, WM_COMMAND, quellmark::kTrayStopCommand, 0);
  EXPECT_TRUE(waitUntil([&] { return isVisible(settings); }));
}

TEST_F(CheatScanE2E, AFailingRunOpensTheErrorWindowAndRestartGuardsAgain) {
  startGame("--version 1.23 --player 1 Host --level 2147483647 64");
  HWND settings = startTool();
  chooseFastScan(settings);
  tickBox(settings, "Misc", "Play Area Guard");
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  HWND error = waitForWindow(tk::kFormClass, "ERROR WARNING!");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(guardStatus(guard), "ERROR");
  EXPECT_FALSE(isEnabled(guard));
  const std::string line = windowText(nthChild(error, "Edit", 0));
  EXPECT_EQ(line.rfind("sub =Timer1_timer - important code, error number =6, error type =Overflow, "
                       "ver =0, hwnd =",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find(", i =1, cheat =False, chnamer =none, chtype =0"), std::string::npos) << line;
  settle(milliseconds(500));
  screenshot("error_window");
  GameMemory memory(game.id());
  memory.write32(gamelink::kVersion123.levelWidth, 64);
  click(child(error, "Button", "Restart"));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(error) && !IsWindow(guard); }));
  HWND again = waitForWindow(tk::kFormClass, "Quellmark server");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, guard);
  EXPECT_TRUE(waitUntil([&] { return guardStatus(again) == "ON GUARD"; }));
  EXPECT_FALSE(isVisible(settings));
  pressKey(again, VK_ESCAPE);
}

TEST_F(CheatScanE2E, StartRefusesAGameOfTheOtherVersion) {
  HWND settings = startTool();  // before the game: the version stays "1.23"
  startGame("--version 1.24 --player 1 Host --player 2 Guest --set 2 hearts 9");
  click(child(settings, "Button", "Start"));
  OpenBox box = waitForMessageBox(tool.id());
  EXPECT_EQ(box.text,
            "The game is version 1.24 (TSF). Select it under JJ2 Version, or press Auto.");
  EXPECT_EQ(box.title, "Error");
  answer(box);
  EXPECT_TRUE(waitUntil([&] { return !messageBoxOpen(tool.id()); }));
  EXPECT_EQ(FindWindowA(tk::kFormClass, "Quellmark server"), nullptr);
  click(child(settings, "Button", "Auto"));
  EXPECT_TRUE(waitUntil([&] { return comboSelection(nthChild(settings, "ComboBox", 0)) == 1; }));
  GameMemory memory(game.id());
  HWND guard = startGuarding(settings);
  ASSERT_NE(guard, nullptr);
  EXPECT_TRUE(
      waitUntil([&] { return memory.read32(at(2, player::inUse, 1)) == 0; }, milliseconds(6000)));
  pressKey(guard, VK_ESCAPE);
}

TEST_F(CheatScanE2E, TheToolWritesOnlyTheFieldsItResetsAndTheChatCommand) {
  for (int version : {0, 1}) {
    SCOPED_TRACE(version == 0 ? "1.23" : "1.24");
    const std::string log = freshLogPath("audit.log");
    // Cheaters of many kinds, who come back a while after each kick and cheat
    // again (the lower slots first, as the scan walks them). They come back
    // only once all could have been kicked, even on a loaded machine: sooner,
    // the lower slots cheating again would keep the scan from the last.
    startGame(std::string("--version ") + (version == 0 ? "1.23" : "1.24") + " --log " + log +
              " --players 12 --rejoin 6000"
              " --cheat-again 2 hearts 9 300 --cheat-again 3 coins 2 300"
              " --cheat-again 4 shield 1 300 --cheat-again 5 weapon 5 300"
              " --cheat-again 6 flyMode -1 300 --cheat-again 7 character 8 300"
              " --cheat-again 8 posX -20000000 300 --cheat-again 9 posY 900000000 300"
              " --cheat-again 10 food 1 300 --cheat-again 11 ammo0 60 300"
              " --cheat-again 11 weapon 1 300 --name-bytes 12 4142");
    HWND settings = startTool();
    chooseFastScan(settings);
    for (const char* box : {"No Coins", "No Food", "No Airboards", "No Bird Morphs",
                            "Play Area Guard", "Long Names"}) {
      tickBox(settings, "Misc", box);
    }
    tickBox(settings, "Shields", "Block Fire Shield");
    tickBox(settings, "Weapons", "No Toaster");
    HWND guard = startGuarding(settings);
    ASSERT_NE(guard, nullptr);
    // Every cheater kicked, and one of them again after he came back, as the
    // stand-in's log tells it: a loaded machine takes longer, not fewer kicks.
    std::set<std::string> kicked;
    const auto everyCheaterKickedAndOneAgain = [&] {
      const std::vector<std::string> commands = commandsCarriedOut(readStandinLog(log));
      kicked = std::set<std::string>(commands.begin(), commands.end());
      for (int slot = 2; slot <= 12; ++slot) {
        if (kicked.count("kick " + std::to_string(slot)) == 0) return false;
      }
      return commands.size() > kicked.size();
    };
    EXPECT_TRUE(waitUntil(everyCheaterKickedAndOneAgain, milliseconds(30000)));
    pressKey(guard, VK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return isVisible(settings); }));
    settle(milliseconds(200));

    const std::vector<StandinEvent> events = readStandinLog(log);
    for (const std::string& command : commandsCarriedOut(events)) kicked.insert(command);
    for (int slot = 2; slot <= 12; ++slot) {
      EXPECT_TRUE(kicked.count("kick " + std::to_string(slot))) << "slot " << slot;
    }
    const std::set<std::uint32_t> allowed = listedWrites(gamelink::addressSet(version));
    const std::set<std::uint32_t> changed = changedAddresses(events);
    EXPECT_FALSE(changed.empty());
    for (std::uint32_t address : changed) {
      EXPECT_TRUE(allowed.count(address)) << "0x" << std::hex << address << " changed";
    }
    tool.kill();
    game.kill();
  }
}

}  // namespace
}  // namespace e2e
