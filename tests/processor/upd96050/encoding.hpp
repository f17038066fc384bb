// Instruction words by their fields, numbered independently of the core's own decoder.
#pragma once

#include "processor/upd96050/upd96050.hpp"

namespace Tests {

using namespace Processor;

// Positions are the field values that go into the word, so the order must stay: Nop is 0, Xchg 15.
enum Alu : uint { Nop, Or, And, Xor, Sub, Add, Sbb, Adc, Dec, Inc, Cmp, Shr1, Shl1, Shl2, Shl4, Xchg };
enum Operand : uint { Ram, Idb, M, N };
enum Column : uint { DpNop, DpInc, DpDec, DpClr };

namespace From {
enum : uint { TRB, A, B, TR, DP, RP, RO, SGN, DR, DRNF, SR, SIM, SIL, K, L, MEM };
}

namespace To {
enum : uint { NON, A, B, TR, DP, RP, DR, SR, SOL, SOM, K, KLR, KLM, L, TRB, MEM };
}

struct Op {
  operator uint32() const {
    // Fields are not masked, so a value too wide for its field would spill into the next one.
    return ret << 22 | p << 20 | alu << 16 | b << 15 | dpl << 13 | dphm << 9 | rpdec << 8 | src << 4 | dst;
  }

  uint alu = Nop, p = Ram;
  bool b = false;
  uint src = From::TRB, dst = To::NON, dpl = DpNop, dphm = 0;
  bool rpdec = false, ret = false;
};

constexpr uint32 jp(uint brch, uint target) {
  // The low eleven bits of the target go above its two high bits: 1abc splits into 2bc and 3.
  return 2 << 22 | brch << 13 | (target & 0x7ff) << 2 | target >> 11;
}
constexpr uint32 ld(uint16 value, uint dst) { return 3 << 22 | value << 6 | dst; }

}  // namespace Tests
