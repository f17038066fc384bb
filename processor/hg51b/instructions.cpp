/*
 * Carries out the instructions, through a table with one routine for each high byte. An entry,
 * `staysInPage`, runs its copy of `instruction` and tells the caller whether it may go on in the
 * same page. The routines take operands from `sa`, `ri`, `np` and `ramOperand`, and pass results
 * through `add`, `subtract` or `test`, which set the flags. Those results are 32 bits wide and
 * lose the excess only when stored in the accumulator. The program counter already points past the
 * instruction when a routine starts.
 */
#include <utility>

#include "kesl/string.hpp"
#include "processor/hg51b/hg51b.hpp"

namespace Processor {

// The opcode map, by high byte. In jumps, bit 13 makes a call and bit 9 a far one. Elsewhere bit 10 makes
// the low byte an immediate in place of a register number, and in arithmetic bits 8-9 shift the accumulator.
// Each high byte has its own copy of the routine, in which those bits are constants.
template <uint High>
bool HG51B::instruction(uint8 low) {
  const uint op = High << 8 | low;
  uint24& a = regs.a;
  // clang-format off
  switch (High) {
  case 0x00:                                  if (low) return unknown(op); break;
  case 0x08: case 0x0a: case 0x28: case 0x2a: jump(op, true); break;
  case 0x0c: case 0x0e: case 0x2c: case 0x2e: jump(op, regs.z); break;
  case 0x10: case 0x12: case 0x30: case 0x32: jump(op, regs.c); break;
  case 0x14: case 0x16: case 0x34: case 0x36: jump(op, regs.n); break;
  case 0x1c:                                  if (low) return unknown(op); break;
  case 0x25:                                  if (low > 1) return unknown(op); skip(op, regs.c); break;
  case 0x26:                                  if (low > 1) return unknown(op); skip(op, regs.z); break;
  case 0x27:                                  if (low > 1) return unknown(op); skip(op, regs.n); break;
  case 0x3c:                                  if (low) return unknown(op); pull(); break;
  case 0x40:                                  if (low) return unknown(op); readBus(); break;
  // Compares: the difference is dropped and only the flags stay.
  case 0x48 ... 0x4f:                         subtract(ri(op), sa(op)); break;
  case 0x50 ... 0x57:                         subtract(sa(op), ri(op)); break;
  // Plain loads, extended or not, leave the flags alone. Here 0x80 becomes 0xffff80.
  case 0x59: case 0x5d:                       a = signExtend<8>(ri(op)); break;
  case 0x5a: case 0x5e:                       a = signExtend<16>(ri(op)); break;
  case 0x60: case 0x64:                       a = ri(op); break;
  case 0x61: case 0x65:                       break;
  case 0x63: case 0x67:                       regs.p = ri(op); break;
  case 0x68: case 0x6c:                       readRAM(op, 0); break;
  case 0x69: case 0x6d:                       readRAM(op, 1); break;
  case 0x6a: case 0x6e:                       readRAM(op, 2); break;
  case 0x70:                                  if (low) return unknown(op); regs.romData = dataROM[a & 0x3ff]; break;
  // The far page is set a byte at a time here, or whole from an operand by 0x63 and 0x67.
  case 0x7c:                                  setByte(regs.p, 0, low); break;
  case 0x7d:                                  setByte(regs.p, 1, low); break;
  case 0x80 ... 0x87:                         a = add(sa(op), ri(op)); break;
  case 0x88 ... 0x8f:                         a = subtract(ri(op), sa(op)); break;
  case 0x90 ... 0x97:                         a = subtract(sa(op), ri(op)); break;
  case 0x98: case 0x9c:                       multiply(op); break;
  case 0xa8 ... 0xaf:                         a = test(sa(op) ^ ri(op)); break;
  case 0xb0 ... 0xb7:                         a = test(sa(op) & ri(op)); break;
  case 0xb8 ... 0xbf:                         a = test(sa(op) | ri(op)); break;
  // Counts of 24 to 31 shift everything out and give 0; the arithmetic shift below then leaves 24
  // copies of the sign.
  case 0xc0: case 0xc4:                       a = test(a >> (ri(op) & 31)); break;
  case 0xc8: case 0xcc:                       a = test(signExtend<24>(a) >> (ri(op) & 31)); break;
  case 0xd0: case 0xd4:                       a = test(rotate(ri(op))); break;
  case 0xd8: case 0xdc:                       a = test(a << (ri(op) & 31)); break;
  case 0xe0:                                  registerWrite(low, a); break;
  case 0xe8: case 0xec:                       writeRAM(op, 0); break;
  case 0xe9: case 0xed:                       writeRAM(op, 1); break;
  case 0xea: case 0xee:                       writeRAM(op, 2); break;
  case 0xf0:                                  swap(low); break;
  case 0xfc:                                  if (low) return unknown(op); regs.halt = true; return false;
  default:                                    return unknown(op);
  }
  // clang-format on
  return true;
}

// Only the program flow group, below 4000, moves the program counter beyond its page.
template <uint High>
bool HG51B::staysInPage(HG51B& core, uint8 low) {
  // These routines return false only on a halt, so the page need not be compared.
  if constexpr (High >= 0x40) {
    return core.instruction<High>(low);
  } else {
    // Noted before the routine moves the counter. A jump within the page still answers true.
    uint page = core.regs.pc >> 8;
    return core.instruction<High>(low) && core.regs.pc >> 8 == page;
  }
}

// Entry n must be the copy for high byte n, since callers index with that byte unchecked.
constinit const std::array<HG51B::Instruction, 256> HG51B::Instructions =
    []<size_t... High>(std::index_sequence<High...>) {
  return std::array<Instruction, 256>{&staysInPage<High>...};
}
(std::make_index_sequence<256>());

// The shifted accumulator. What leaves its 24 bits still counts towards the carry.
uint32 HG51B::sa(uint op) const {
  static constexpr uint Shifts[4] = {0, 1, 8, 16};
  return regs.a << Shifts[bits(op, 8, 9)];
}

// The register or immediate operand.
uint24 HG51B::ri(uint op) { return bit(op, 10) ? uint24(byte(op, 0)) : registerRead(byte(op, 0)); }

// The new program counter of a jump.
uint24 HG51B::np(uint op) const {
  // A far jump with page 0x0012 and low byte 0x34 goes to 0x001234. A near one stays in the page
  // of the jump itself, even from offset 0xff, because the fetch wrapped.
  return bit(op, 9) ? uint24(regs.p << 8 | byte(op, 0)) : inPage(byte(op, 0));
}

// A register operand is the whole address; an immediate is an offset from `ramAddress`.
uint24 HG51B::ramOperand(uint op) { return ri(op) + (bit(op, 10) ? +regs.ramAddress : 0); }

void HG51B::jump(uint op, bool condition) {
  if (!condition) return;
  // Has to come before the jump, as it saves the counter, which is the return address. A call not
  // taken leaves the stack alone.
  if (bit(op, 13)) push();
  regs.pc = np(op);
}

// Unlike a fetch, a skip carries into the next page.
void HG51B::skip(uint op, bool flag) {
  // Bit 0 is the flag value to skip on. With the counter at 0x0001ff a skip gives 0x000200, and
  // `staysInPage` then ends the run of the page.
  if (flag == bit(op, 0)) regs.pc++;
}

// 0x800000 + 0x800000 is 0x1000000: carry and Z are set, and the accumulator gets 0.
uint32 HG51B::add(uint32 x, uint32 y) {
  regs.c = int32(x + y) > 0xffffff;
  return test(x + y);
}

// Carry means no borrow: 5 - 3 sets it, while 3 - 5 clears it, sets N and leaves 0xfffffe.
uint32 HG51B::subtract(uint32 x, uint32 y) {
  regs.c = int32(x - y) >= 0;
  return test(x - y);
}

// Looks at the low 24 bits alone and hands the result back unchanged, so that it can wrap an
// assignment. Carry is left to the callers.
uint32 HG51B::test(uint32 result) {
  regs.n = bit(result, 23);
  regs.z = uint24(result) == 0;
  return result;
}

// Rotates right within 24 bits: 0x000001 by 4 gives 0x100000. Bits pushed above bit 23 go when the
// result is stored. Counts of 25 to 31 give 0, as both halves then miss the 24 bits.
uint32 HG51B::rotate(uint32 count) const { return regs.a >> (count & 31) | regs.a << ((24 - count) & 31); }

// Signed, with a 48-bit product split over two registers: 0xffffff times 2 is -2, so low is
// 0xfffffe and high 0xffffff. N and Z describe the whole product; carry is kept.
void HG51B::multiply(uint op) {
  int64 product = int64(signExtend<24>(regs.a)) * signExtend<24>(ri(op));
  regs.productLow = product;
  regs.productHigh = product >> 24;
  regs.n = product < 0;
  regs.z = product == 0;
}

void HG51B::readBus() {
  regs.busData = read(regs.busAddress);
  regs.busAddress++;
}

// Replaces one byte of `ramData` and keeps the other two, so three reads assemble a 24-bit value.
// Beyond the 3072 bytes a read changes nothing and a write is dropped.
void HG51B::readRAM(uint op, uint lane) {
  if (uint address = ramOperand(op); address < dataRAM.size()) setByte(regs.ramData, lane, dataRAM[address]);
}

void HG51B::writeRAM(uint op, uint lane) {
  if (uint address = ramOperand(op); address < dataRAM.size()) dataRAM[address] = byte(regs.ramData, lane);
}

void HG51B::swap(uint8 number) {
  // Read first, since the write may replace it. With a constant's number the write is dropped, and
  // the accumulator just takes the constant.
  uint24 value = registerRead(number);
  registerWrite(number, regs.a);
  regs.a = value;
}

[[gnu::noinline]] bool HG51B::unknown(uint op) {
  // The counter has moved on, so step back within the page: 0x000100 means the opcode was at
  // 0x0001ff.
  uint16 address = inPage(regs.pc - 1);
  print("Hitachi DSP: unknown opcode @ ", hex(address, 4), " = ", hex(op, 4), "\n");
  regs.halt = true;
  return false;
}

}  // namespace Processor
