/*
 * Does the arithmetic, shifts, multiplier timing and condition tests of the processor. A shift
 * leaves the last bit it pushed out in `carry`, not in the status register, and BIT copies it to C
 * when flags are wanted, so the shift has to come before BIT. ADD and SUB take C from their own
 * sum instead.
 */
#include <algorithm>
#include <bit>

#include "processor/arm7tdmi/arm7tdmi.hpp"

namespace Processor {

void ARM7TDMI::setSignAndZero(uint32 result) {
  cpsr().z = result == 0;
  cpsr().n = bit(result, 31);
}

uint32 ARM7TDMI::ADD(uint32 a, uint32 b, bool carryIn, bool flags) {
  // The 64-bit sum keeps the carry in bit 32. SUB relies on this: 5 - 3 with carryIn set is 5 +
  // 0xfffffffc + 1 = 0x100000002, which gives 2 with C set.
  uint64 sum = uint64(a) + b + carryIn;
  if (flags) {
    // Overflow means that both operands have the same sign and the sum has the other, as in
    // 0x7fffffff + 1 = 0x80000000.
    cpsr().v = bit(~(a ^ b) & (a ^ sum), 31);
    cpsr().c = bit(sum, 32);
    setSignAndZero(sum);
  }
  return sum;
}

// C is the adder's carry, so it is set when nothing was borrowed.
uint32 ARM7TDMI::SUB(uint32 a, uint32 b, bool carryIn, bool flags) { return ADD(a, ~b, carryIn, flags); }

uint32 ARM7TDMI::BIT(uint32 result, bool flags) {
  if (flags) {
    cpsr().c = carry;
    setSignAndZero(result);
  }
  return result;
}

// Beyond 33 places a shift changes neither the result nor the last bit shifted out.
static uint places(uint8 amount) { return std::min<uint>(amount, 33); }

uint32 ARM7TDMI::LSL(uint32 value, uint8 amount) {
  // Widening makes large amounts work: 1 shifted by 32 gives 0 with carry set, and by 33 gives 0
  // with carry clear. An amount of 0 passes C through.
  uint64 shifted = uint64(value) << places(amount);
  carry = amount ? bit(shifted, 32) : cpsr().c;
  return shifted;
}

uint32 ARM7TDMI::LSR(uint32 value, uint8 amount) {
  carry = amount ? bit(value, places(amount) - 1) : cpsr().c;
  return uint64(value) >> places(amount);
}

uint32 ARM7TDMI::ASR(uint32 value, uint8 amount) {
  // Sign extension to 64 bits lets amounts of 32 and more yield 0 or 0xffffffff, with the sign as
  // carry.
  int64 extended = int32(value);
  carry = amount ? bit(extended, places(amount) - 1) : cpsr().c;
  return extended >> places(amount);
}

uint32 ARM7TDMI::ROR(uint32 value, uint8 amount) {
  // rotr counts modulo 32, so 32 keeps the value but still sets the carry from bit 31.
  value = std::rotr(value, amount);
  carry = amount ? bit(value, 31) : cpsr().c;
  return value;
}

uint32 ARM7TDMI::RRX(uint32 value) {
  // C itself is still the old one below: 3 with C set gives 0x80000001 and carry 1.
  carry = bit(value, 0);
  return uint32(cpsr().c) << 31 | value >> 1;
}

uint32 ARM7TDMI::shift(ArmShift type, uint32 value, uint8 amount) {
  switch (type) {
  case ArmShift::LSL: return shift<ArmShift::LSL>(value, amount);
  case ArmShift::LSR: return shift<ArmShift::LSR>(value, amount);
  case ArmShift::ASR: return shift<ArmShift::ASR>(value, amount);
  default: return shift<ArmShift::ROR>(value, amount);
  }
}

uint32 ARM7TDMI::shiftByImmediate(ArmShift type, uint32 value, uint amount) {
  switch (type) {
  case ArmShift::LSL: return shiftByImmediate<ArmShift::LSL>(value, amount);
  case ArmShift::LSR: return shiftByImmediate<ArmShift::LSR>(value, amount);
  case ArmShift::ASR: return shiftByImmediate<ArmShift::ASR>(value, amount);
  default: return shiftByImmediate<ArmShift::ROR>(value, amount);
  }
}

// The multiplier array takes eight bits a cycle, and stops once the rest is only zero or sign extension.
void ARM7TDMI::multiplierCycles(uint32 multiplier, bool sign) {
  // Inverting turns leading ones into zeros: 0xffffff00 becomes 0xff, 8 bits and one cycle, while
  // 0xfffffeff becomes 0x100, 9 bits and two. Zero still costs one.
  if (sign && bit(multiplier, 31)) multiplier = ~multiplier;
  idle(std::max<uint>((std::bit_width(multiplier) + 7) / 8, 1));
}

uint32 ARM7TDMI::MUL(uint32 product, uint32 multiplicand, uint32 multiplier) {
  multiplierCycles(multiplier, true);
  // The incoming product is the number to add to. The sum wraps at 32 bits, and C and V stay as
  // they were.
  product += multiplicand * multiplier;
  if (updatesFlags()) setSignAndZero(product);
  return product;
}

bool ARM7TDMI::TST(uint condition) {
  const PSR& flags = cpsr();
  switch (condition) {
  case 0: return flags.z;                          // EQ
  case 1: return !flags.z;                         // NE
  case 2: return flags.c;                          // CS
  case 3: return !flags.c;                         // CC
  case 4: return flags.n;                          // MI
  case 5: return !flags.n;                         // PL
  case 6: return flags.v;                          // VS
  case 7: return !flags.v;                         // VC
  case 8: return flags.c && !flags.z;              // HI
  case 9: return !flags.c || flags.z;              // LS
  // Overflow inverts the sign, so N alone misleads: 0x80000000 - 1 gives N clear and V set, which
  // is rightly "less than".
  case 10: return flags.n == flags.v;              // GE
  case 11: return flags.n != flags.v;              // LT
  case 12: return !flags.z && flags.n == flags.v;  // GT
  case 13: return flags.z || flags.n != flags.v;   // LE
  case 14: return true;                            // AL
  default: return false;                           // NV
  }
}

}  // namespace Processor
