#include "kesl/string.hpp"
#include "processor/hg51b/hg51b.hpp"

namespace Processor {

// The opcode map, by high byte. In jumps, bit 13 makes a call and bit 9 a far one. Elsewhere bit 10 makes
// the low byte an immediate in place of a register number, and in arithmetic bits 8-9 shift the accumulator.
void HG51B::instruction() {
  uint24& a = regs.a;
  // clang-format off
  switch (byte(regs.opcode, 1)) {
  case 0x00:                                  if (immediate()) break; return;
  case 0x08: case 0x0a: case 0x28: case 0x2a: return jump(true);
  case 0x0c: case 0x0e: case 0x2c: case 0x2e: return jump(regs.z);
  case 0x10: case 0x12: case 0x30: case 0x32: return jump(regs.c);
  case 0x14: case 0x16: case 0x34: case 0x36: return jump(regs.n);
  case 0x1c:                                  if (immediate()) break; return;
  case 0x25:                                  if (immediate() > 1) break; return skip(regs.c);
  case 0x26:                                  if (immediate() > 1) break; return skip(regs.z);
  case 0x27:                                  if (immediate() > 1) break; return skip(regs.n);
  case 0x3c:                                  if (immediate()) break; return pull();
  case 0x40:                                  if (immediate()) break; return readBus();
  case 0x48 ... 0x4f:                         subtract(ri(), sa()); return;
  case 0x50 ... 0x57:                         subtract(sa(), ri()); return;
  case 0x59: case 0x5d:                       a = signExtend<8>(ri()); return;
  case 0x5a: case 0x5e:                       a = signExtend<16>(ri()); return;
  case 0x60: case 0x64:                       a = ri(); return;
  case 0x61: case 0x65:                       return;
  case 0x63: case 0x67:                       regs.p = ri(); return;
  case 0x68: case 0x6c:                       return readRAM(0);
  case 0x69: case 0x6d:                       return readRAM(1);
  case 0x6a: case 0x6e:                       return readRAM(2);
  case 0x70:                                  if (immediate()) break; regs.romData = dataROM[a & 0x3ff]; return;
  case 0x7c:                                  return setByte(regs.p, 0, immediate());
  case 0x7d:                                  return setByte(regs.p, 1, immediate());
  case 0x80 ... 0x87:                         a = add(sa(), ri()); return;
  case 0x88 ... 0x8f:                         a = subtract(ri(), sa()); return;
  case 0x90 ... 0x97:                         a = subtract(sa(), ri()); return;
  case 0x98: case 0x9c:                       return multiply();
  case 0xa8 ... 0xaf:                         a = test(sa() ^ ri()); return;
  case 0xb0 ... 0xb7:                         a = test(sa() & ri()); return;
  case 0xb8 ... 0xbf:                         a = test(sa() | ri()); return;
  case 0xc0: case 0xc4:                       a = test(a >> (ri() & 31)); return;
  case 0xc8: case 0xcc:                       a = test(signExtend<24>(a) >> (ri() & 31)); return;
  case 0xd0: case 0xd4:                       a = test(rotate(ri())); return;
  case 0xd8: case 0xdc:                       a = test(a << (ri() & 31)); return;
  case 0xe0:                                  return registerWrite(immediate(), a);
  case 0xe8: case 0xec:                       return writeRAM(0);
  case 0xe9: case 0xed:                       return writeRAM(1);
  case 0xea: case 0xee:                       return writeRAM(2);
  case 0xf0:                                  return swap();
  case 0xfc:                                  if (immediate()) break; regs.halt = true; return;
  }
  // clang-format on
  unknown();
}

// The shifted accumulator. What leaves its 24 bits still counts towards the carry.
uint32 HG51B::sa() const {
  static constexpr uint Shifts[4] = {0, 1, 8, 16};
  return regs.a << Shifts[bits(regs.opcode, 8, 9)];
}

// The register or immediate operand.
uint32 HG51B::ri() { return bit(regs.opcode, 10) ? immediate() : +registerRead(immediate()); }

// The new program counter of a jump.
uint24 HG51B::np() const {
  return bit(regs.opcode, 9) ? uint24(regs.p << 8 | immediate()) : inPage(immediate());
}

uint24 HG51B::ramOperand() { return ri() + (bit(regs.opcode, 10) ? +regs.ramAddress : 0); }

void HG51B::jump(bool condition) {
  if (!condition) return;
  if (bit(regs.opcode, 13)) push();
  regs.pc = np();
}

// Unlike a fetch, a skip carries into the next page.
void HG51B::skip(bool flag) {
  if (flag == bit(regs.opcode, 0)) regs.pc++;
}

uint32 HG51B::add(uint32 x, uint32 y) {
  regs.c = int32(x + y) > 0xffffff;
  return test(x + y);
}

uint32 HG51B::subtract(uint32 x, uint32 y) {
  regs.c = int32(x - y) >= 0;
  return test(x - y);
}

uint32 HG51B::test(uint32 result) {
  regs.n = bit(result, 23);
  regs.z = uint24(result) == 0;
  return result;
}

uint32 HG51B::rotate(uint32 count) const { return regs.a >> (count & 31) | regs.a << ((24 - count) & 31); }

void HG51B::multiply() {
  int64 product = int64(signExtend<24>(regs.a)) * signExtend<24>(ri());
  regs.productLow = product;
  regs.productHigh = product >> 24;
  regs.n = product < 0;
  regs.z = product == 0;
}

void HG51B::readBus() {
  regs.busData = read(regs.busAddress);
  regs.busAddress++;
}

void HG51B::readRAM(uint lane) {
  if (uint address = ramOperand(); address < dataRAM.size()) setByte(regs.ramData, lane, dataRAM[address]);
}

void HG51B::writeRAM(uint lane) {
  if (uint address = ramOperand(); address < dataRAM.size()) dataRAM[address] = byte(regs.ramData, lane);
}

void HG51B::swap() {
  uint24 value = registerRead(immediate());
  registerWrite(immediate(), regs.a);
  regs.a = value;
}

[[gnu::noinline]] void HG51B::unknown() {
  uint16 address = inPage(regs.pc - 1);
  print("Hitachi DSP: unknown opcode @ ", hex(address, 4), " = ", hex(regs.opcode, 4), "\n");
  regs.halt = true;
}

}  // namespace Processor
