#include <bit>

#include "processor/arm7tdmi/arm7tdmi.hpp"

namespace Processor {

void ARM7TDMI::idle(uint cycles) {
  pipeline.nonsequential = 1;
  sleep(cycles);
}

uint32 ARM7TDMI::read(uint mode, uint32 address) { return get(mode, address); }

void ARM7TDMI::write(uint mode, uint32 address, uint32 word) {
  pipeline.nonsequential = 1;
  set(mode, address, word);
}

// The bus ignores the low address bits; the data passes through the barrel shifter, which rotates the
// addressed byte into the low lane. Writing it to the register takes one more cycle.
uint32 ARM7TDMI::load(uint mode, uint32 address) {
  pipeline.nonsequential = 1;
  uint32 word = get(mode | Load, address);
  uint lane = address & 3;
  if (mode & Half) {
    word = mode & Signed ? int16(word) : uint16(word);
    lane &= 1;
  }
  if (mode & Byte) {
    word = mode & Signed ? int8(word) : uint8(word);
    lane = 0;
  }
  word = mode & Signed ? ASR(word, lane * 8) : ROR(word, lane * 8);
  idle();
  return word;
}

void ARM7TDMI::store(uint mode, uint32 address, uint32 word) {
  if (mode & Half) word = uint16(word) * 0x00010001u;
  if (mode & Byte) word = uint8(word) * 0x01010101u;
  write(mode | Store, address, word);
}

// An empty list moves r15 alone, yet the base moves as far as for all sixteen registers.
uint ARM7TDMI::blockList(uint list) { return list ? list : 1u << PC; }

uint ARM7TDMI::blockSize(uint list) { return list ? 4 * std::popcount(list) : 0x40; }

// Whatever the addressing mode, the lowest register goes first and to the lowest address. A store writes
// its base back as its first word leaves, so a base further up the list is stored as written back.
void ARM7TDMI::transferBlock(bool loading, uint list, uint32 address, uint base, uint32 writtenBack) {
  for (uint order = Nonsequential; list; list &= list - 1, address += 4, order = Sequential) {
    uint n = std::countr_zero(list);
    if (loading) {
      assign(n, read(Word | order, address));
    } else {
      write(Word | order, address, n == base && order == Sequential ? writtenBack : late(n));
    }
  }
}

}  // namespace Processor
