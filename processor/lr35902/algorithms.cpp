/*
 * Works out the results and flags of the processor's 8-bit arithmetic, logic and shift
 * instructions. A result goes back to the caller, which stores it; the only register changed here
 * is the flag byte r.AF.low. Additions, subtractions and shifts each go through one helper, so
 * their flag rules sit in one place. DAA depends on the flags left by the addition or subtraction
 * before it.
 */
#include <bit>

#include "processor/lr35902/lr35902.hpp"

namespace Processor {

uint8 LR35902::add(uint8 target, uint8 source, bool carry) {
  int result = target + source + carry;
  // The int keeps the ninth bit: 0x3c + 0xc4 gives 0x100, which sets Zero, HalfCarry (12 + 4 > 15)
  // and Carry and returns 0x00.
  setFlags(uint8(result) == 0, false, (target & 15) + (source & 15) + carry > 15, result > 255);
  return result;
}

uint8 LR35902::subtract(uint8 target, uint8 source, bool carry) {
  int result = target - source - carry;
  // A borrow shows as a negative int: 0x10 - 0x01 has 0 - 1 < 0 in the low digit, so HalfCarry is
  // set while Carry is not.
  setFlags(uint8(result) == 0, true, (target & 15) - (source & 15) - carry < 0, result < 0);
  return result;
}

uint8 LR35902::shifted(uint8 result, bool carry) {
  setFlags(result == 0, false, false, carry);
  return result;
}

// The 8-bit adder takes the low byte first, and that unsigned addition is the one that sets the flags.
uint16 LR35902::displaced(uint16 base, uint8 displacement) {
  ADD(byte(base, 0), displacement);
  r.AF.low &= ~Zero;
  // The result takes the displacement as signed: base 0x0105 with 0xff gives 0x0104, though the
  // flags came from 0x05 + 0xff.
  return base + int8(displacement);
}

uint8 LR35902::ADD(uint8 target, uint8 source) { return add(target, source, false); }
uint8 LR35902::ADC(uint8 target, uint8 source) { return add(target, source, flag(Carry)); }
uint8 LR35902::SUB(uint8 target, uint8 source) { return subtract(target, source, false); }
uint8 LR35902::SBC(uint8 target, uint8 source) { return subtract(target, source, flag(Carry)); }

uint8 LR35902::AND(uint8 target, uint8 source) {
  setFlags((target & source) == 0, false, true, false);
  return target & source;
}

uint8 LR35902::XOR(uint8 target, uint8 source) {
  setFlags(target == source, false, false, false);
  return target ^ source;
}

uint8 LR35902::OR(uint8 target, uint8 source) {
  setFlags((target | source) == 0, false, false, false);
  return target | source;
}

// Handing back target lets a caller store the result as for SUB and still keep the old value.
uint8 LR35902::CP(uint8 target, uint8 source) {
  SUB(target, source);
  return target;
}

uint8 LR35902::INC(uint8 target) {
  setFlags(target == 0xff, false, (target & 15) == 15, flag(Carry));
  return target + 1;
}

uint8 LR35902::DEC(uint8 target) {
  setFlags(target == 0x01, true, (target & 15) == 0, flag(Carry));
  return target - 1;
}

uint8 LR35902::RLC(uint8 target) { return shifted(std::rotl(target, 1), bit(target, 7)); }
uint8 LR35902::RRC(uint8 target) { return shifted(std::rotr(target, 1), bit(target, 0)); }
uint8 LR35902::RL(uint8 target) { return shifted(target << 1 | flag(Carry), bit(target, 7)); }
uint8 LR35902::RR(uint8 target) { return shifted(flag(Carry) << 7 | target >> 1, bit(target, 0)); }
uint8 LR35902::SLA(uint8 target) { return shifted(target << 1, bit(target, 7)); }
// The int8 cast repeats the sign bit: 0x82 becomes 0xc1, with Carry clear from bit 0.
uint8 LR35902::SRA(uint8 target) { return shifted(int8(target) >> 1, bit(target, 0)); }
uint8 LR35902::SWAP(uint8 target) { return shifted(std::rotl(target, 4), false); }
uint8 LR35902::SRL(uint8 target) { return shifted(target >> 1, bit(target, 0)); }

// A digit above 9 needs correcting only after an addition; after a subtraction the borrows say it all.
uint8 LR35902::DAA(uint8 target) {
  bool subtracted = flag(Subtract);
  bool low = flag(HalfCarry) || (!subtracted && (target & 15) > 9);
  bool high = flag(Carry) || (!subtracted && target > 0x99);
  uint8 correction = high * 0x60 | low * 0x06;
  // After 0x45 + 0x38 = 0x7d the low digit is 13, so the correction is 0x06 and the result 0x83.
  uint8 result = subtracted ? target - correction : target + correction;
  setFlags(result == 0, subtracted, false, high);
  return result;
}

void LR35902::BIT(uint index, uint8 target) { setFlags(!bit(target, index), false, true, flag(Carry)); }

}  // namespace Processor
