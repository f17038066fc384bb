/*
 * Executes the Thumb-state instructions with the same arithmetic, shift and memory helpers as the
 * ARM handlers. Arithmetic and logic calls here omit the flag argument that the ARM handlers pass.
 * Single loads and stores compute an address and hand it to `thumbTransfer`, while the multiple
 * forms use `transferBlock` and update their base themselves. A long branch is split over two
 * handlers that communicate only through lr, so the prefix must have run before the suffix.
 */
#include "processor/arm7tdmi/arm7tdmi.hpp"

namespace Processor {

void ARM7TDMI::thumbInstructionShiftImmediate(ThumbOpcode op) {
  assign(op.d(), BIT(shiftByImmediate(ArmShift(op.mode(11, 12)), r(op.n()), op.offset())));
}

void ARM7TDMI::thumbInstructionAdjustRegister(ThumbOpcode op) {
  assign(op.d(), op.mode(9) ? SUB(r(op.n()), r(op.m()), 1) : ADD(r(op.n()), r(op.m()), 0));
}

void ARM7TDMI::thumbInstructionAdjustImmediate(ThumbOpcode op) {
  uint immediate = op.m();
  assign(op.d(), op.mode(9) ? SUB(r(op.n()), immediate, 1) : ADD(r(op.n()), immediate, 0));
}

// An operand that bypasses the shifter leaves C as it was.
uint32 ARM7TDMI::thumbLogic(uint32 result) {
  // `BIT` takes C from `carry`, which a shift would have set; loading the present C makes the
  // update keep it.
  carry = cpsr().c;
  return BIT(result);
}

void ARM7TDMI::thumbInstructionImmediate(ThumbOpcode op) {
  uint d = op.upper();
  switch (op.mode(11, 12)) {
  case 0: assign(d, thumbLogic(op.immediate())); break;    // MOV
  case 1: SUB(r(d), op.immediate(), 1); break;             // CMP
  case 2: assign(d, ADD(r(d), op.immediate(), 0)); break;  // ADD
  case 3: assign(d, SUB(r(d), op.immediate(), 1)); break;  // SUB
  }
}

void ARM7TDMI::thumbInstructionALU(ThumbOpcode op) {
  // d is three bits wide, so this can never be r15 and the results may be written directly,
  // without the branch handling of `assign`.
  uint32& rd = registers[op.d()];
  uint32 operand = r(op.n());
  switch (op.mode(6, 9)) {
  case 0: rd = thumbLogic(rd & operand); break;    // AND
  case 1: rd = thumbLogic(rd ^ operand); break;    // EOR
  case 2: rd = BIT(LSL(rd, operand)); break;       // LSL
  case 3: rd = BIT(LSR(rd, operand)); break;       // LSR
  case 4: rd = BIT(ASR(rd, operand)); break;       // ASR
  case 5: rd = ADD(rd, operand, cpsr().c); break;  // ADC
  case 6: rd = SUB(rd, operand, cpsr().c); break;  // SBC
  case 7: rd = BIT(ROR(rd, operand)); break;       // ROR
  case 8: thumbLogic(rd & operand); break;         // TST
  case 9: rd = SUB(0, operand, 1); break;          // NEG
  case 10: SUB(rd, operand, 1); break;             // CMP
  case 11: ADD(rd, operand, 0); break;             // CMN
  case 12: rd = thumbLogic(rd | operand); break;   // ORR
  case 13: rd = MUL(0, operand, rd); break;        // MUL
  case 14: rd = thumbLogic(rd & ~operand); break;  // BIC
  case 15: rd = thumbLogic(~operand); break;       // MVN
  }
}

void ARM7TDMI::thumbInstructionALUExtended(ThumbOpcode op) {
  uint d = op.wideD(), m = op.wideM();
  switch (op.mode(8, 9)) {
  case 0: assign(d, r(d) + r(m)); break;  // ADD
  case 1: SUB(r(d), r(m), 1); break;      // CMP
  case 2: assign(d, r(m)); break;         // MOV
  }
}

void ARM7TDMI::thumbInstructionAddRegister(ThumbOpcode op) {
  // The mask applies to r15 alone. r15 is 4 bytes ahead and may be only halfword aligned: at
  // 0x1002 it reads 0x1006, and the sum starts from 0x1004.
  assign(op.upper(), (op.mode(11) ? r(SP) : r(PC) & ~3u) + op.immediate() * 4);
}

void ARM7TDMI::thumbInstructionAdjustStack(ThumbOpcode op) {
  registers[SP] += op.mode(7) ? -op.stackOffset() : op.stackOffset();
}

void ARM7TDMI::thumbInstructionBranchExchange(ThumbOpcode op) { branchExchange(r(op.wideM())); }

void ARM7TDMI::thumbInstructionBranchTest(ThumbOpcode op) {
  // The displacement counts from 4 bytes past the instruction, so a field of 0xfe, which is -2
  // halfwords or -4 bytes, branches to itself.
  if (TST(op.condition())) assign(PC, r(PC) + op.testDisplacement());
}

void ARM7TDMI::thumbInstructionBranchNear(ThumbOpcode op) { assign(PC, r(PC) + op.nearDisplacement()); }

// BL is two independent instructions, which pass the upper part of the target in lr.
void ARM7TDMI::thumbInstructionBranchFarPrefix(ThumbOpcode op) {
  assign(LR, r(PC) + op.prefixDisplacement());
}

void ARM7TDMI::thumbInstructionBranchFarSuffix(ThumbOpcode op) {
  // The target must be taken from lr before the return address replaces it. That address is the
  // instruction now in decode, the one after this; its bit 0 is set so that a BX to lr returns to
  // Thumb state.
  assign(PC, r(LR) + op.suffixDisplacement());
  assign(LR, pipeline.decode.address | 1);
}

void ARM7TDMI::thumbInstructionSoftwareInterrupt(ThumbOpcode) { exception(PSR::Supervisor, SwiVector); }

void ARM7TDMI::thumbInstructionUndefined(ThumbOpcode) { exception(PSR::Undefined, UndefinedVector); }

void ARM7TDMI::thumbTransfer(bool loading, uint mode, uint32 address, uint d) {
  loading ? assign(d, load(mode | Nonsequential, address)) : store(mode | Nonsequential, address, r(d));
}

void ARM7TDMI::thumbInstructionLoadLiteral(ThumbOpcode op) {
  thumbTransfer(true, Word, (r(PC) & ~3u) + op.immediate() * 4, op.upper());
}

void ARM7TDMI::thumbInstructionMoveRegisterOffset(ThumbOpcode op) {
  // STR, STRH, STRB, then LDRSB, LDR, LDRH, LDRB, LDRSH.
  static constexpr uint Sizes[] = {Word, Half, Byte, Byte | Signed, Word, Half, Byte, Half | Signed};
  // Loads are told by the number, as bit 11 alone would miss LDRSB: its mode is 3, with that bit
  // clear.
  uint mode = op.mode(9, 11);
  thumbTransfer(mode >= 3, Sizes[mode], r(op.n()) + r(op.m()), op.d());
}

void ARM7TDMI::thumbInstructionMoveWordImmediate(ThumbOpcode op) {
  thumbTransfer(op.load(), Word, r(op.n()) + op.offset() * 4, op.d());
}

void ARM7TDMI::thumbInstructionMoveHalfImmediate(ThumbOpcode op) {
  thumbTransfer(op.load(), Half, r(op.n()) + op.offset() * 2, op.d());
}

void ARM7TDMI::thumbInstructionMoveByteImmediate(ThumbOpcode op) {
  thumbTransfer(op.load(), Byte, r(op.n()) + op.offset(), op.d());
}

void ARM7TDMI::thumbInstructionMoveStack(ThumbOpcode op) {
  thumbTransfer(op.load(), Word, r(SP) + op.immediate() * 4, op.upper());
}

void ARM7TDMI::thumbInstructionMoveMultiple(ThumbOpcode op) {
  uint n = op.upper(), list = blockList(op.immediate());
  uint32 end = r(n) + blockSize(op.immediate());
  transferBlock(op.load(), list, r(n), n, end);
  // A base that was itself loaded keeps the loaded word. A store always moves the base; with base
  // r1 = 0x200 and list r0, r1, the word stored for r1 is already 0x208.
  if (!op.load() || !bit(list, n)) assign(n, end);
  if (op.load()) idle();
}

void ARM7TDMI::thumbInstructionStackMultiple(ThumbOpcode op) {
  uint list = blockList(op.stackList()), size = blockSize(op.stackList());
  if (op.load()) {
    // On this architecture a popped pc stays in Thumb state whatever its bit 0.
    transferBlock(true, list, r(SP));
    idle();
    registers[SP] += size;
  } else {
    // The stack grows down and sp is its lowest used word. Pushing r4 and lr with sp at 0x1000
    // puts r4 at 0xff8 and lr at 0xffc, then leaves sp at 0xff8.
    transferBlock(false, list, r(SP) - size);
    pipeline.nonsequential = 1;
    registers[SP] -= size;
  }
}

}  // namespace Processor
