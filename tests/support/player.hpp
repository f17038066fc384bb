// A host for the built library, with a temporary folder in place of everything that a player has on the disk:
// "games/", "system/" and "saves/", and the user's "config/" and "data/". Its power-on seed is fixed.
//
//   Player player;
//   player.disk.write("system/dsp1.program.rom", firmware);
//   player.boot(program("frontend/probe"));
//   player.run(10);
//   Bytes results = player.battery();
#pragma once

#include "tests/support/images.hpp"
#include "tests/support/temporary-folder.hpp"
#include "tools/host.hpp"

namespace Tests {

inline constexpr char LibraryPath[] = TOVIK_BUILD_DIR "tovik_libretro.so";

// A base of its own, because it must be there before the library is opened and after it is closed.
struct PlayersDisk {
  TemporaryHome disk;
};

struct Player : PlayersDisk, Tools::Host {
  Player() : Host(LibraryPath) {
    systemFolder = disk.path("system");
    saveFolder = disk.path("saves");
    std::filesystem::create_directory(saveFolder);
    seed = 1990;
  }

  // Writes a file under "games/" and loads it.
  bool insert(const Bytes& image, const std::string& name = "Game.sfc") {
    return load(disk.write("games/" + name, image));
  }

  // The same, but the test fails with the core's errors if it does not load.
  void boot(const Bytes& image, const std::string& name = "Game.sfc") {
    if (!insert(image, name)) throw std::runtime_error(name + " does not load:\n" + errors);
  }

  // Unloads the game and reads its save: the way for a program to report to its test.
  Bytes battery(const std::string& name = "Game.srm") {
    unload();
    return disk.read("saves/" + name);
  }
};

}  // namespace Tests
