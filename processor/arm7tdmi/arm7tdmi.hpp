// ARM7TDMI (architecture v4T): the ARM and Thumb instruction sets behind a three-stage pipeline.
// The owner supplies the bus and the clock through four hooks and drives the IRQ line; there is no FIQ or
// abort input. Unlike the silicon, a shift by a register costs no extra cycle.
#pragma once

#include "kesl/maybe.hpp"
#include "kesl/string.hpp"
#include "processor/arm7tdmi/opcode.hpp"
#include "processor/arm7tdmi/registers.hpp"
#include "processor/processor.hpp"

namespace Processor {

struct ARM7TDMI {
  // The bits of the `mode` that accompanies each bus access.
  enum Access : uint {
    Nonsequential = 1,
    Sequential = 2,
    Prefetch = 4,
    Byte = 8,
    Half = 16,
    Word = 32,
    Load = 64,
    Store = 128,
    Signed = 256,
  };

  struct Pipeline {
    struct Stage {
      void serialize(serializer& s) { s(address, instruction, thumb); }
      bool operator==(const Stage&) const = default;

      uint32 address = 0;
      uint32 instruction = 0;
      bool thumb = false;
    };

    void serialize(serializer& s) { s(reload, nonsequential, fetch, decode, execute); }
    bool operator==(const Pipeline&) const = default;

    uint1 reload = 1;         // r15 was written: refill before the next instruction
    uint1 nonsequential = 1;  // the next fetch does not follow on from the last bus cycle
    Stage fetch, decode, execute;
  };

  virtual void step(uint clocks) = 0;
  // Internal cycles, as many as asked for; the multiplier asks for its own at once.
  virtual void sleep(uint cycles) = 0;
  // Answers the aligned word, or a byte or half-word in the low bits.
  virtual uint32 get(uint mode, uint32 address) = 0;
  // A byte or half-word arrives in every lane of the word.
  virtual void set(uint mode, uint32 address, uint32 word) = 0;

  void power();
  // Advances the pipeline, then takes a pending IRQ or executes one instruction.
  void instruction();
  void exception(PSR::Mode mode, uint32 address);
  void serialize(serializer&);

  // By default, the instruction in the execute stage, in the current state.
  string disassemble(maybe<uint32> address = {}, maybe<bool> thumb = {});
  string disassembleRegisters();

  // Register n of the current mode. Assigning r15 is a branch.
  uint32 r(uint n) { return registers[n]; }
  void assign(uint n, uint32 value) {
    registers[n] = value;
    if (n == PC) pipeline.reload = 1;
  }

  PSR& cpsr() { return registers.cpsr; }

  ArmRegisters registers;
  Pipeline pipeline;
  uint32 opcode = 0;
  bool carry = false;  // the barrel shifter's carry-out
  bool irq = false;

protected:
  ~ARM7TDMI() = default;

  // For an owner whose code lies in memory that never changes, and so can be decoded once. `decodeArm` gives
  // the routine that executes an ARM word, or null for one that enters an exception, as that reads the
  // pipeline's stages. The owner sets `opcode` and checks the condition with `holds` before it calls one.
  using Routine = void (*)(ARM7TDMI&, ArmOpcode);
  static Routine decodeArm(uint32 word);
  // For an owner that runs several ARM words without the checks between instructions. A word that works in
  // the registers alone reaches no memory and changes neither r15, the mode nor the state; it answers the
  // most internal cycles that it can take. One that only branches writes r15 and perhaps r14, and no more.
  static maybe<uint> worksInRegisters(uint32 word);
  static bool onlyBranches(uint32 word);
  bool holds(ArmOpcode op) { return op.unconditional() || TST(op.condition()); }
  // Executes the ARM word in `opcode` if its condition holds.
  void executeArm();

private:
  struct Decoder;
  struct Disassembler;

  static constexpr uint SP = ArmRegisters::SP, LR = ArmRegisters::LR, PC = ArmRegisters::PC;
  static constexpr uint NoBase = 16;  // a block transfer that writes no base back
  enum Vector : uint32 { ResetVector = 0x00, UndefinedVector = 0x04, SwiVector = 0x08, IrqVector = 0x18 };

  // arm7tdmi.cpp
  void refill();
  void fetch();
  void branchExchange(uint32 target);
  void restoreStatus();

  // Register n as an instruction reads it in its second cycle, when r15 has moved on by one more
  // instruction: the operands of a shift by a register, and the data of a store.
  uint32 late(uint n) { return r(n) + (n == PC ? (cpsr().t ? 2 : 4) : 0); }

  // memory.cpp
  void idle(uint cycles = 1);
  uint32 read(uint mode, uint32 address);
  void write(uint mode, uint32 address, uint32 word);
  uint32 load(uint mode, uint32 address);
  void store(uint mode, uint32 address, uint32 word);
  static uint blockList(uint list);
  static uint blockSize(uint list);
  void transferBlock(bool loading, uint list, uint32 address, uint base = NoBase, uint32 writtenBack = 0);

  // algorithms.cpp
  bool updatesFlags() { return cpsr().t || ArmOpcode{opcode}.save(); }
  void setSignAndZero(uint32 result);
  // With `flags`, they set the flags as well.
  uint32 ADD(uint32 a, uint32 b, bool carryIn, bool flags);
  uint32 SUB(uint32 a, uint32 b, bool carryIn, bool flags);
  uint32 BIT(uint32 result, bool flags);
  uint32 ADD(uint32 a, uint32 b, bool carryIn) { return ADD(a, b, carryIn, updatesFlags()); }
  uint32 SUB(uint32 a, uint32 b, bool carryIn) { return SUB(a, b, carryIn, updatesFlags()); }
  uint32 BIT(uint32 result) { return BIT(result, updatesFlags()); }
  uint32 LSL(uint32 value, uint8 amount);
  uint32 LSR(uint32 value, uint8 amount);
  uint32 ASR(uint32 value, uint8 amount);
  uint32 ROR(uint32 value, uint8 amount);
  uint32 RRX(uint32 value);
  template <ArmShift Type>
  uint32 shift(uint32 value, uint8 amount);
  template <ArmShift Type>
  uint32 shiftByImmediate(uint32 value, uint amount);
  uint32 shift(ArmShift type, uint32 value, uint8 amount);
  uint32 shiftByImmediate(ArmShift type, uint32 value, uint amount);
  void multiplierCycles(uint32 multiplier, bool sign);
  uint32 MUL(uint32 product, uint32 multiplicand, uint32 multiplier);
  bool TST(uint condition);

  // instructions-arm.cpp
  template <uint Mode>
  void armALU(bool save, uint d, uint32 rn, uint32 operand);
  void armALU(uint mode, uint d, uint32 rn, uint32 operand);
  // The data-processing forms for one operation, S bit and shift, for the routines that `decodeArm` picks.
  template <uint Mode, bool Save>
  void armDataImmediate(ArmOpcode);
  template <uint Mode, bool Save, ArmShift Type>
  void armDataImmediateShift(ArmOpcode);
  template <uint Mode, bool Save, ArmShift Type>
  void armDataRegisterShift(ArmOpcode);
  static bool processesData(Routine);
  void armMoveToStatus(uint fields, bool saved, uint32 word);
  void armTransfer(ArmOpcode, uint mode, uint32 offset);
  void armInstructionBranch(ArmOpcode);
  void armInstructionBranchExchangeRegister(ArmOpcode);
  void armInstructionDataImmediate(ArmOpcode);
  void armInstructionDataImmediateShift(ArmOpcode);
  void armInstructionDataRegisterShift(ArmOpcode);
  void armInstructionLoadImmediate(ArmOpcode);
  void armInstructionLoadRegister(ArmOpcode);
  void armInstructionMemorySwap(ArmOpcode);
  void armInstructionMoveHalfImmediate(ArmOpcode);
  void armInstructionMoveHalfRegister(ArmOpcode);
  void armInstructionMoveImmediateOffset(ArmOpcode);
  void armInstructionMoveMultiple(ArmOpcode);
  void armInstructionMoveRegisterOffset(ArmOpcode);
  void armInstructionMoveToRegisterFromStatus(ArmOpcode);
  void armInstructionMoveToStatusFromImmediate(ArmOpcode);
  void armInstructionMoveToStatusFromRegister(ArmOpcode);
  void armInstructionMultiply(ArmOpcode);
  void armInstructionMultiplyLong(ArmOpcode);
  void armInstructionSoftwareInterrupt(ArmOpcode);
  void armInstructionUndefined(ArmOpcode);

  // instructions-thumb.cpp
  uint32 thumbLogic(uint32 result);
  void thumbTransfer(bool loading, uint mode, uint32 address, uint d);
  void thumbInstructionALU(ThumbOpcode);
  void thumbInstructionALUExtended(ThumbOpcode);
  void thumbInstructionAddRegister(ThumbOpcode);
  void thumbInstructionAdjustImmediate(ThumbOpcode);
  void thumbInstructionAdjustRegister(ThumbOpcode);
  void thumbInstructionAdjustStack(ThumbOpcode);
  void thumbInstructionBranchExchange(ThumbOpcode);
  void thumbInstructionBranchFarPrefix(ThumbOpcode);
  void thumbInstructionBranchFarSuffix(ThumbOpcode);
  void thumbInstructionBranchNear(ThumbOpcode);
  void thumbInstructionBranchTest(ThumbOpcode);
  void thumbInstructionImmediate(ThumbOpcode);
  void thumbInstructionLoadLiteral(ThumbOpcode);
  void thumbInstructionMoveByteImmediate(ThumbOpcode);
  void thumbInstructionMoveHalfImmediate(ThumbOpcode);
  void thumbInstructionMoveMultiple(ThumbOpcode);
  void thumbInstructionMoveRegisterOffset(ThumbOpcode);
  void thumbInstructionMoveStack(ThumbOpcode);
  void thumbInstructionMoveWordImmediate(ThumbOpcode);
  void thumbInstructionShiftImmediate(ThumbOpcode);
  void thumbInstructionSoftwareInterrupt(ThumbOpcode);
  void thumbInstructionStackMultiple(ThumbOpcode);
  void thumbInstructionUndefined(ThumbOpcode);
};

template <ArmShift Type>
uint32 ARM7TDMI::shift(uint32 value, uint8 amount) {
  if constexpr (Type == ArmShift::LSL) return LSL(value, amount);
  if constexpr (Type == ArmShift::LSR) return LSR(value, amount);
  if constexpr (Type == ArmShift::ASR) return ASR(value, amount);
  if constexpr (Type == ArmShift::ROR) return ROR(value, amount);
}

// Only LSL needs an amount of zero; the other three use that encoding for a shift by 32, or for RRX.
template <ArmShift Type>
uint32 ARM7TDMI::shiftByImmediate(uint32 value, uint amount) {
  if (amount || Type == ArmShift::LSL) return shift<Type>(value, amount);
  return Type == ArmShift::ROR ? RRX(value) : shift<Type>(value, 32);
}

}  // namespace Processor
