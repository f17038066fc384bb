// The multiplier and divider: shift and add, or shift and subtract, in the result registers themselves.
#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

void CPU::ALU::multiply(uint8 multiplier) {
  rdmpy = 0;
  if (busy()) return;
  wrmpyb = multiplier;
  rddiv = multiplier << 8 | wrmpya;
  multiplySteps = 8;
  shift = multiplier;
}

void CPU::ALU::divide(uint8 divisor) {
  rdmpy = wrdiva;
  if (busy()) return;
  wrdivb = divisor;
  divideSteps = 16;
  shift = divisor << 16;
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
