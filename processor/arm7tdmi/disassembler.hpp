// The text of one ARM or Thumb instruction, one routine per encoding.
// Literals are read through the core's `get` hook, so the owner sees those reads like any other.
#pragma once

#include "kesl/string.hpp"
#include "processor/arm7tdmi/arm7tdmi.hpp"

namespace Processor {

// Describes one instruction at one address: `ARM7TDMI::disassemble` makes an instance for each
// call, and the Decoder's table picks the routine to run on it. It holds just the core and the
// address, and the opcode comes in as an argument.
struct ARM7TDMI::Disassembler {
  // The Decoder stores pointers to these routines, so each needs exactly this shape: an opcode in,
  // a string out, and const. A new one is reached only once a row of the table names it.
  string armDisassembleBranch(ArmOpcode) const;
  string armDisassembleBranchExchangeRegister(ArmOpcode) const;
  string armDisassembleDataImmediate(ArmOpcode) const;
  string armDisassembleDataImmediateShift(ArmOpcode) const;
  string armDisassembleDataRegisterShift(ArmOpcode) const;
  string armDisassembleLoadImmediate(ArmOpcode) const;
  string armDisassembleLoadRegister(ArmOpcode) const;
  string armDisassembleMemorySwap(ArmOpcode) const;
  string armDisassembleMoveHalfImmediate(ArmOpcode) const;
  string armDisassembleMoveHalfRegister(ArmOpcode) const;
  string armDisassembleMoveImmediateOffset(ArmOpcode) const;
  string armDisassembleMoveMultiple(ArmOpcode) const;
  string armDisassembleMoveRegisterOffset(ArmOpcode) const;
  string armDisassembleMoveToRegisterFromStatus(ArmOpcode) const;
  string armDisassembleMoveToStatusFromImmediate(ArmOpcode) const;
  string armDisassembleMoveToStatusFromRegister(ArmOpcode) const;
  string armDisassembleMultiply(ArmOpcode) const;
  string armDisassembleMultiplyLong(ArmOpcode) const;
  string armDisassembleSoftwareInterrupt(ArmOpcode) const;
  // Belongs to row 0, so it answers for each word that matches no pattern.
  string armDisassembleUndefined(ArmOpcode) const;

  string thumbDisassembleALU(ThumbOpcode) const;
  string thumbDisassembleALUExtended(ThumbOpcode) const;
  string thumbDisassembleAddRegister(ThumbOpcode) const;
  string thumbDisassembleAdjustImmediate(ThumbOpcode) const;
  string thumbDisassembleAdjustRegister(ThumbOpcode) const;
  string thumbDisassembleAdjustStack(ThumbOpcode) const;
  string thumbDisassembleBranchExchange(ThumbOpcode) const;
  // Unlike its neighbours, reads the following half-word too, as the target is spread over both.
  string thumbDisassembleBranchFarPrefix(ThumbOpcode) const;
  string thumbDisassembleBranchFarSuffix(ThumbOpcode) const;
  string thumbDisassembleBranchNear(ThumbOpcode) const;
  string thumbDisassembleBranchTest(ThumbOpcode) const;
  string thumbDisassembleImmediate(ThumbOpcode) const;
  string thumbDisassembleLoadLiteral(ThumbOpcode) const;
  string thumbDisassembleMoveByteImmediate(ThumbOpcode) const;
  string thumbDisassembleMoveHalfImmediate(ThumbOpcode) const;
  string thumbDisassembleMoveMultiple(ThumbOpcode) const;
  string thumbDisassembleMoveRegisterOffset(ThumbOpcode) const;
  string thumbDisassembleMoveStack(ThumbOpcode) const;
  string thumbDisassembleMoveWordImmediate(ThumbOpcode) const;
  string thumbDisassembleShiftImmediate(ThumbOpcode) const;
  string thumbDisassembleSoftwareInterrupt(ThumbOpcode) const;
  string thumbDisassembleStackMultiple(ThumbOpcode) const;
  string thumbDisassembleUndefined(ThumbOpcode) const;

  // A shared helper and not a table entry. `size` is one of the access bits Byte, Half or Word and
  // sets both the width of the literal read and its digits; `digits` applies to the offset alone.
  string immediateTransfer(ArmOpcode, const char* suffix, uint size, uint offset, uint digits) const;

  // A reference, so const routines can still call the non-const `get`. The core has to outlive the
  // instance.
  ARM7TDMI& core;
  // Where the instruction lies. Targets relative to pc are derived from it, so code far from the
  // current r15 can be shown correctly.
  uint32 disassemblyAddress;
};

}  // namespace Processor
