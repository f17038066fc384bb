// Random programs. Noise alone would seldom touch a register before it stopped the processor, so these are
// long runs of reads and writes. Each keeps to a few groups of registers, which lets it get deep into a chip
// without the others' knocking it over.
#pragma once

#include "tests/fuzz/dice.hpp"

namespace Tests::Fuzz {

struct Range {
  uint first, last;
};

struct Write {
  uint address;
  uint8 data;
};

// What a program needs to know about a cartridge's chip.
struct Chip {
  std::vector<Range> ports;
  std::vector<Write> start = {};  // what sets it going, which chance would seldom find
};

inline constexpr uint BankSize = 0x8000;
inline constexpr uint GameBoyBankSize = 0x4000;

// A bank with its vectors but no header. A ROM made of copies of it starts on any board.
Bytes consoleProgram(Dice& dice, const Chip& chip);

Bytes armProgram(Dice& dice, uint size);
Bytes gameBoyProgram(Dice& dice);
Bytes gameBoyBootROM();

}  // namespace Tests::Fuzz
