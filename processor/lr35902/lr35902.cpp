/*
 * Moves bytes and words between the registers and the owner's bus hooks, low byte first except in
 * push, and enters an interrupt by stacking PC and loading the vector.
 */
#include "processor/lr35902/lr35902.hpp"

#include <utility>

namespace Processor {

void LR35902::power() { r = {}; }

// An interrupt taken in the wake of a HALT that failed to advance PC returns to the HALT.
void LR35902::interrupt(uint16 vector) {
  idle();
  idle();
  idleIncrement(r.SP);
  r.ime = false;
  r.PC -= std::exchange(r.haltBug, false);
  push(r.PC);
  r.PC = vector;
}

void LR35902::serialize(serializer& s) {
  s(r.AF, r.BC, r.DE, r.HL, r.SP, r.PC, r.ei, r.halt, r.stop, r.ime);
  r.AF.low &= FlagBits;
}

uint8 LR35902::fetch() {
  uint16 address = r.PC;
  // With haltBug set, PC gains 0 and the flag clears, so the next fetch reads this byte again.
  r.PC += !std::exchange(r.haltBug, false);
  return read(address);
}

uint8 LR35902::operand() { return read(r.PC++); }

uint16 LR35902::operands() {
  uint8 low = operand();
  return operand() << 8 | low;
}

uint16 LR35902::load(uint16 address) {
  uint8 low = read(address);
  return read(address + 1) << 8 | low;
}

void LR35902::store(uint16 address, uint16 data) {
  write(address, byte(data, 0));
  write(address + 1, byte(data, 1));
}

void LR35902::push(uint16 data) {
  // With SP at 0xfffe, pushing 0x1234 writes 0x12 to 0xfffd, then 0x34 to 0xfffc.
  r.SP = r.SP - 2;
  write(r.SP + 1, byte(data, 1));
  write(r.SP, byte(data, 0));
}

uint16 LR35902::pop() {
  uint8 low = readIncrement(r.SP);
  uint8 high = readIncrement(r.SP + 1);
  r.SP = r.SP + 2;
  return high << 8 | low;
}

}  // namespace Processor
