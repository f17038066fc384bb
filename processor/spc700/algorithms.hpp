// The SPC700's arithmetic and logic unit: each routine returns its result and sets the flags.
// `x` is the destination's present value and `y` the operand. None touches the bus.
#pragma once

#include <utility>

#include "processor/spc700/spc700.hpp"

namespace Processor {

inline uint8 SPC700::setNZ(uint8 result) {
  r.p.z = result == 0;
  r.p.n = bit(result, 7);
  return result;
}

inline uint16 SPC700::setNZWord(uint16 result) {
  r.p.z = result == 0;
  r.p.n = bit(result, 15);
  return result;
}

inline uint8 SPC700::algorithmADC(uint8 x, uint8 y) {
  uint sum = x + y + r.p.c;
  r.p.c = bit(sum, 8);
  r.p.h = bit(x ^ y ^ sum, 4);
  r.p.v = bit((x ^ sum) & (y ^ sum), 7);
  return setNZ(sum);
}

inline uint8 SPC700::algorithmSBC(uint8 x, uint8 y) { return algorithmADC(x, ~y); }

inline uint8 SPC700::algorithmCMP(uint8 x, uint8 y) {
  r.p.c = x >= y;
  setNZ(x - y);
  return x;
}

inline uint8 SPC700::algorithmAND(uint8 x, uint8 y) { return setNZ(x & y); }
inline uint8 SPC700::algorithmOR(uint8 x, uint8 y) { return setNZ(x | y); }
inline uint8 SPC700::algorithmEOR(uint8 x, uint8 y) { return setNZ(x ^ y); }
inline uint8 SPC700::algorithmLD(uint8, uint8 y) { return setNZ(y); }

inline uint8 SPC700::algorithmASL(uint8 x) {
  r.p.c = bit(x, 7);
  return setNZ(x << 1);
}

inline uint8 SPC700::algorithmLSR(uint8 x) {
  r.p.c = bit(x, 0);
  return setNZ(x >> 1);
}

inline uint8 SPC700::algorithmROL(uint8 x) {
  bool carry = std::exchange(r.p.c, bit(x, 7));
  return setNZ(x << 1 | carry);
}

inline uint8 SPC700::algorithmROR(uint8 x) {
  bool carry = std::exchange(r.p.c, bit(x, 0));
  return setNZ(carry << 7 | x >> 1);
}

inline uint8 SPC700::algorithmINC(uint8 x) { return setNZ(x + 1); }
inline uint8 SPC700::algorithmDEC(uint8 x) { return setNZ(x - 1); }

// A word passes through the 8-bit adder twice, so C, H and V are those of the high bytes.
inline uint16 SPC700::addWords(uint16 x, uint16 y, bool carry) {
  r.p.c = carry;
  uint8 low = algorithmADC(byte(x, 0), byte(y, 0));
  uint8 high = algorithmADC(byte(x, 1), byte(y, 1));
  return setNZWord(high << 8 | low);
}

inline uint16 SPC700::algorithmADW(uint16 x, uint16 y) { return addWords(x, y, false); }
inline uint16 SPC700::algorithmSBW(uint16 x, uint16 y) { return addWords(x, ~y, true); }

inline uint16 SPC700::algorithmCPW(uint16 x, uint16 y) {
  r.p.c = x >= y;
  setNZWord(x - y);
  return x;
}

inline uint16 SPC700::algorithmLDW(uint16, uint16 y) { return setNZWord(y); }

}  // namespace Processor
