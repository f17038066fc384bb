// A game for every board, chip and Game Boy bank controller, around random programs and firmware.
#pragma once

#include "tests/fuzz/dice.hpp"
#include "tests/support/machine.hpp"

namespace Tests::Fuzz {

// One medium, both as a raw image and as the folder that the importer would make of it.
struct Medium {
  std::string manifest() const;

  std::string suffix;
  Bytes image;
  Folder folder;
};

struct Game {
  std::string name;
  Medium cartridge;
  Medium gameBoy = {};  // in the slot of a Super Game Boy; without a suffix, there is none
};

// Successive numbers go round the boards, and come back to the first after `boardCount`.
uint boardCount();
Game makeGame(Dice& dice, uint64 number);

// The board has every chip at once.
Folder crowdedBoard(Dice& dice, const Game& game);

}  // namespace Tests::Fuzz
