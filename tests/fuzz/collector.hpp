// A player who can be handed any generated game.
#pragma once

#include "tests/fuzz/games.hpp"
#include "tests/support/player.hpp"

namespace Tests::Fuzz {

struct Collector : Player {
  void install(const std::string& path, const Folder& folder) {
    for (auto& [name, bytes] : folder) disk.write(path + name, bytes);
  }

  // The medium that the host is to be given. A Super Game Boy cartridge goes into the system folder.
  Medium& prepare(Game& game) {
    if (game.gameBoy.suffix.empty()) return game.cartridge;
    install("system/SGB1.sfc/", game.cartridge.folder);
    return game.gameBoy;
  }
};

}  // namespace Tests::Fuzz
