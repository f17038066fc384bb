// The multiplier and divider. Each takes its operands as they are when its time is up.
#include "sfc/coprocessor/spc7110/spc7110.hpp"

namespace SuperFamicom {

namespace {

constexpr uint MultiplyClocks = 30;
constexpr uint DivideClocks = 40;

// Wide enough that no product or quotient overflows.
template <uint Bits>
int64 operand(uint32 value, bool isSigned) {
  return isSigned ? int64(signExtend<Bits>(value)) : int64(value);
}

}  // namespace

void SPC7110::aluMultiply() {
  addClocks(MultiplyClocks);
  aluFinish(operand<16>(r4821 << 8 | r4820, r482e) * operand<16>(r4825 << 8 | r4824, r482e));
}

void SPC7110::aluDivide() {
  addClocks(DivideClocks);
  int64 dividend = operand<32>(r4823 << 24 | r4822 << 16 | r4821 << 8 | r4820, r482e);
  int64 divisor = operand<16>(r4827 << 8 | r4826, r482e);
  int64 quotient = divisor ? dividend / divisor : 0;
  int64 remainder = dividend - quotient * divisor;
  r482c = byte(remainder, 0);
  r482d = byte(remainder, 1);
  aluFinish(quotient);
}

void SPC7110::aluFinish(uint32 result) {
  r4828 = byte(result, 0);
  r4829 = byte(result, 1);
  r482a = byte(result, 2);
  r482b = byte(result, 3);
  setBit(r482f, 7, 0);
}

}  // namespace SuperFamicom
