#pragma once
// A game running a server with players, for the tests of the scan and the
// punishment: seats players with harmless values, and carries out the chat
// command on Enter as the game's server does.

#include <string>
#include <vector>

#include "gamelink/address_set.h"
#include "sim/chat_command.h"
#include "tests/unit/program_fixture.h"

namespace quellmark::testing {

namespace player = gamelink::player;

class GameServer {
 public:
  GameServer(platform::FakeSystem& system, Program& program) : system_(system), program_(program) {}

  // The game of the version, running a multiplayer server on a 64 x 64
  // level, its window in front; the version is selected in the settings.
  void run(int version = 0) {
    version_ = version;
    window = system_.startGame();
    system_.poke8(gamelink::kVersionSignature,
                  version == 0 ? gamelink::kSignature123 : gamelink::kSignature124);
    system_.poke32(set().gameMode, 1);
    system_.poke8(set().serverRunning, 1);
    system_.poke32(set().levelWidth, 64);
    system_.poke32(set().levelHeight, 64);
    system_.setForeground(window);
    system_.onEnter = [this](platform::Handle foreground) {
      if (foreground == window) carryOutChatLine();
    };
    program_.form1.Combo1.setListIndex(version);
  }

  int version() const { return version_; }
  const gamelink::AddressSet& set() const { return gamelink::addressSet(version_); }
  gamelink::Address at(int slot, const gamelink::Field& field) const {
    return gamelink::slotAddress(set(), slot, field);
  }

  // A player who breaks no rule: 3 hearts, the usual character, tile 5, 5.
  void seat(int slot, const std::string& name) {
    set32(slot, player::inUse, 1);
    setName(slot, std::vector<std::uint8_t>(name.begin(), name.end()));
    set32(slot, player::hearts, 3);
    set32(slot, player::character, set().resetCharacter);
    set32(slot, player::posX, 5 * 0x200000);
    set32(slot, player::posY, 5 * 0x200000);
  }
  void setName(int slot, std::vector<std::uint8_t> bytes) {
    bytes.resize(gamelink::kNameBytes, 0);
    system_.poke(platform::FakeSystem::kGameProcessId, at(slot, player::name), bytes);
  }
  void set32(int slot, const gamelink::Field& field, std::int32_t value) {
    system_.poke32(at(slot, field), value);
  }
  void setAmmo(int slot, int entry, std::int32_t value) {
    system_.poke32(gamelink::ammoAddress(set(), slot, entry), value);
  }
  bool seated(int slot) const { return system_.peek32(at(slot, player::inUse)) != 0; }

  std::vector<std::uint8_t> chatLine(std::size_t bytes) const {
    return system_.peek(set().chatBuffer, bytes);
  }

  // What the server carried out, e.g. "kick 3".
  std::vector<std::string> carriedOut;
  platform::Handle window = 0;

 private:
  void carryOutChatLine() {
    std::string line;
    for (std::uint8_t byte : chatLine(gamelink::kChatLineBytes)) {
      if (byte == 0) break;
      line += static_cast<char>(byte);
    }
    // As the stand-in and a chat line of any game: taken, the line empties.
    system_.poke(platform::FakeSystem::kGameProcessId, set().chatBuffer,
                 std::vector<std::uint8_t>(gamelink::kChatLineBytes, 0));
    const sim::ChatCommand command = sim::parseChatCommand(line);
    const bool kick = command.kind == sim::ChatCommand::Kind::kKick;
    const bool ban = command.kind == sim::ChatCommand::Kind::kBan;
    if (!kick && !ban) return;
    carriedOut.push_back((ban ? "ban " : "kick ") + std::to_string(command.slot));
    set32(command.slot, player::inUse, 0);
  }

  platform::FakeSystem& system_;
  Program& program_;
  int version_ = 0;
};

// The guard window as a session loads it, with no timer running, so that a
// test runs the routines one at a time.
inline void loadGuardWindowQuietly(Program& program) {
  program.form3.load();
  program.form3.HaltGuard();
}

class ServerTest : public ProgramTest {
 protected:
  Form3& guard() { return program.form3; }
  GameServer server{system, program};
};

}  // namespace quellmark::testing
