/*
 * Fetches and dispatches instructions for the core, and holds its register file, call stack and
 * saved state. `exec` fetches one word over the bus and `runPage` takes words straight from
 * memory, but both step the program counter first and then enter the `Instructions` table by high
 * byte. Routines reach registers by number through `registerRead` and `registerWrite`, which share
 * `storedRegister`.
 */
#include "processor/hg51b/hg51b.hpp"

#include <algorithm>

namespace Processor {

namespace {

// clang-format off
constexpr uint32 Constants[16] = {
  0x000000, 0xffffff, 0x00ff00, 0xff0000, 0x00ffff, 0xffff00, 0x800000, 0x7fffff,
  0x008000, 0x007fff, 0xff7fff, 0xffff7f, 0x010000, 0xfeffff, 0x000100, 0x00feff,
};
// clang-format on

}  // namespace

void HG51B::power() {
  regs.halt = true;
  regs.n = regs.z = regs.c = false;
}

// The counter is in words: 0x000102 fetches from `base` + 0x204 and 0x205.
bool HG51B::exec(uint24 base) {
  if (regs.halt) return false;
  uint24 address = base + regs.pc * 2;
  uint8 low = read(address);
  uint8 high = read(address + 1);
  return execute(high << 8 | low);
}

bool HG51B::execute(uint16 opcode) {
  regs.opcode = opcode;
  // Stepped before the routine runs, since calls save this value and skips add to it. Offset 0xff
  // wraps to 0 in the same page.
  regs.pc = inPage(regs.pc + 1);
  return Instructions[byte(opcode, 1)](*this, byte(opcode, 0));
}

// Words are little-endian, so the high byte that picks the routine comes second. No routine reads the opcode,
// so it is written back once, at the end.
uint HG51B::runPage(const uint8* words, uint clocks) {
  // Can be held through the loop, which ends as soon as a routine changes the page.
  const uint24 page = regs.pc & 0xffff00;
  const uint8* word;
  bool stays;
  // Needs a running core and at least one clock, as both are tested only after an instruction.
  do {
    word = words + 2 * uint8(regs.pc);
    regs.pc = page | uint8(regs.pc + 1);
    stays = Instructions[word[1]](*this, word[0]);
  } while (--clocks && stays);
  regs.opcode = word[0] | word[1] << 8;
  return clocks;
}

uint24 HG51B::registerRead(uint8 number) {
  if (uint24* stored = storedRegister(number)) return *stored;
  if (number >> 4 == 0x5) return Constants[number & 15];
  return number == 0x00 ? regs.a : uint24(0);
}

// Writes to the constants, to 0x00 and to unlisted numbers are dropped.
void HG51B::registerWrite(uint8 number, uint24 value) {
  if (uint24* stored = storedRegister(number)) *stored = value;
}

uint24* HG51B::storedRegister(uint8 number) {
  if (number >> 4 == 0x6) return &regs.gpr[number & 15];
  switch (number) {
  case 0x01: return &regs.productHigh;
  case 0x02: return &regs.productLow;
  case 0x03: return &regs.busData;
  case 0x08: return &regs.romData;
  case 0x0c: return &regs.ramData;
  case 0x13: return &regs.busAddress;
  case 0x1c: return &regs.ramAddress;
  default: return nullptr;
  }
}

// The stack is a shift register: a ninth call loses the oldest address.
void HG51B::push() {
  std::shift_right(regs.stack.begin(), regs.stack.end(), 1);
  regs.stack.front() = regs.pc;
}

void HG51B::pull() {
  regs.pc = regs.stack.front();
  std::shift_left(regs.stack.begin(), regs.stack.end(), 1);
  // Zeros come in from behind, so a return without a call goes to address 0.
  regs.stack.back() = 0;
}

// The order is the layout of a saved state. The data ROM is left out; no instruction writes it.
void HG51B::serialize(serializer& s) {
  s(dataRAM, regs.stack, regs.opcode, regs.halt, regs.pc, regs.p, regs.n, regs.z, regs.c);
  s(regs.a, regs.productHigh, regs.productLow, regs.busData, regs.romData, regs.ramData);
  s(regs.busAddress, regs.ramAddress, regs.gpr);
}

}  // namespace Processor
