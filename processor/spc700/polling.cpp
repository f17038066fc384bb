// Loops that do nothing but read one byte until it changes.
#include "processor/spc700/algorithms.hpp"
#include "processor/spc700/spc700.hpp"

namespace Processor {

namespace {

// A candidate loop is matched byte by byte at the program counter, then one round is tried on the
// registers to see whether it changes anything.
constexpr uint8 BEQ = 0xf0, BNE = 0xd0, CMPImmediate = 0x78;

}  // namespace

auto SPC700::poll() -> std::optional<Poll> {
  uint16 pc = r.pc;
  uint8 opcode = readDisassembler(pc);
  // cmp dp,#i; bne: the compare passes its last cycle inside, at the branch's opcode.
  if (opcode == CMPImmediate) {
    // The offset counts from the byte after the branch, so -5 from pc + 5 lands back on pc.
    if (readDisassembler(pc + 3) != BNE || readDisassembler(pc + 4) != uint8(-5)) return {};
    // The immediate comes first, at pc + 1, and the offset second; with P set, offset 0x10 gives
    // 0x0110.
    uint16 address = r.p.p << 8 | readDisassembler(pc + 2);
    uint16 next = pc + 5;
    return Poll{address,
                9,
                3,
                {pc, uint16(pc + 1), uint16(pc + 2), address, uint16(pc + 3), uint16(pc + 3), uint16(pc + 4),
                 next, next},
                0b1'1001'0000};
  }
  // An empty reader has a null `op`, which rejects every other opcode.
  if (!pollReader(opcode).op) return {};
  uint8 branch = readDisassembler(pc + 2);
  if (branch != BEQ && branch != BNE) return {};
  if (readDisassembler(pc + 3) != uint8(-4)) return {};
  uint16 address = r.p.p << 8 | readDisassembler(pc + 1);
  uint16 next = pc + 4;
  // Bits 5 and 6 mark the two idle cycles of the taken branch.
  return Poll{
      address, 7, 2, {pc, uint16(pc + 1), address, uint16(pc + 2), uint16(pc + 3), next, next}, 0b110'0000};
}

// Call it only with the program counter at a loop that `poll` accepts, since `op` is called
// unchecked.
bool SPC700::pollRepeats(uint8 data) {
  uint8 opcode = readDisassembler(r.pc);
  Registers before = r;
  bool taken;
  if (opcode == CMPImmediate) {
    algorithmCMP(data, readDisassembler(r.pc + 1));
    taken = !r.p.z;
  } else {
    auto [op, target] = pollReader(opcode);
    r.*target = (this->*op)(r.*target, data);
    // With `beq`, a set Z branches back; with `bne`, a clear one does.
    taken = r.p.z == (readDisassembler(r.pc + 2) == BEQ);
  }
  // A first `lda` that changes A or a flag fails here, even if it branches back.
  bool same = r.a == before.a && r.x == before.x && r.y == before.y && uint8(r.p) == uint8(before.p);
  r = before;
  return taken && same;
}

auto SPC700::pollReader(uint8 opcode) -> Reader {
  constexpr Binary LD = &SPC700::algorithmLD, CMP = &SPC700::algorithmCMP;
  switch (opcode) {
  case 0xe4: return {LD, &Registers::a};   // lda dp
  case 0xf8: return {LD, &Registers::x};   // ldx dp
  case 0xeb: return {LD, &Registers::y};   // ldy dp
  case 0x64: return {CMP, &Registers::a};  // cmp dp
  case 0x3e: return {CMP, &Registers::x};  // cpx dp
  case 0x7e: return {CMP, &Registers::y};  // cpy dp
  default: return {};
  }
}

}  // namespace Processor
