// The multiplier and divider: shift and add, or shift and subtract, in the result registers themselves.
#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

void CPU::ALU::multiply(uint8 multiplier) {
  catchUp();
  rdmpy = 0;
  if (busy()) return;
  wrmpyb = multiplier;
  rddiv = multiplier << 8 | wrmpya;
  multiplySteps = 8;
  shift = multiplier;
}

void CPU::ALU::divide(uint8 divisor) {
  catchUp();
  rdmpy = wrdiva;
  if (busy()) return;
  wrdivb = divisor;
  divideSteps = 16;
  shift = divisor << 16;
}

// A step depends on nothing but the unit's own registers, so taking them late changes nothing. The steps
// of a product that are all owed add the shifted multiplicand for each set bit left, which one
// multiplication does at once. A product has at most eight steps, and never shares them with a quotient's;
// a loaded state that says otherwise is stepped as it says.
void CPU::ALU::catchUp() {
  if (multiplySteps && multiplySteps <= 8 && !divideSteps && owed >= multiplySteps) {
    rdmpy += (rddiv & ((1u << multiplySteps) - 1)) * shift;
    rddiv >>= multiplySteps;
    shift <<= multiplySteps;
    multiplySteps = 0;
  }
  for (; owed && busy(); owed--) step();
  owed = 0;
}

void CPU::ALU::step() {
  if (multiplySteps) {
    multiplySteps--;
    if (rddiv & 1) rdmpy += shift;
    rddiv >>= 1;
    shift <<= 1;
  }
  if (divideSteps) {
    divideSteps--;
    rddiv <<= 1;
    shift >>= 1;
    if (rdmpy >= shift) {
      rdmpy -= shift;
      rddiv |= 1;
    }
  }
}

}  // namespace SuperFamicom
