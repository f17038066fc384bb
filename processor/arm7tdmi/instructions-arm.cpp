/*
 * Executes the ARM-state instructions and chooses the routine that will run for an instruction
 * word. Handlers read registers through `r`, or through `late` once a cycle has passed, and write
 * results with `assign`, which is also how they branch. Data processing exists twice: as generic
 * handlers that look up the operation while running, and as templates with operation, S bit and
 * shift fixed, which `decodeArm` puts in their place. `worksInRegisters` and `onlyBranches`
 * recognise the generic handlers, so they must ask `Decoder::routine` and not `decodeArm`.
 */
#include <array>
#include <utility>

#include "processor/arm7tdmi/arm7tdmi.hpp"
#include "processor/arm7tdmi/decoder.hpp"

namespace Processor {

// S is the instruction's bit 20; in Thumb state the flags always change.
template <uint Mode>
void ARM7TDMI::armALU(bool save, uint d, uint32 rn, uint32 operand) {
  const bool f = save || cpsr().t;
  if constexpr (Mode == 0) assign(d, BIT(rn & operand, f));           // AND
  if constexpr (Mode == 1) assign(d, BIT(rn ^ operand, f));           // EOR
  // The third argument is the carry in. C set means no borrow, so a subtraction given 1 is the
  // plain difference, while SBC with C clear takes away one more: 5 - 3 gives 2 with C set and 1
  // with C clear.
  if constexpr (Mode == 2) assign(d, SUB(rn, operand, 1, f));         // SUB
  if constexpr (Mode == 3) assign(d, SUB(operand, rn, 1, f));         // RSB
  if constexpr (Mode == 4) assign(d, ADD(rn, operand, 0, f));         // ADD
  if constexpr (Mode == 5) assign(d, ADD(rn, operand, cpsr().c, f));  // ADC
  if constexpr (Mode == 6) assign(d, SUB(rn, operand, cpsr().c, f));  // SBC
  if constexpr (Mode == 7) assign(d, SUB(operand, rn, cpsr().c, f));  // RSC
  if constexpr (Mode == 8) BIT(rn & operand, f);                      // TST
  if constexpr (Mode == 9) BIT(rn ^ operand, f);                      // TEQ
  if constexpr (Mode == 10) SUB(rn, operand, 1, f);                   // CMP
  if constexpr (Mode == 11) ADD(rn, operand, 0, f);                   // CMN
  if constexpr (Mode == 12) assign(d, BIT(rn | operand, f));          // ORR
  if constexpr (Mode == 13) assign(d, BIT(operand, f));               // MOV
  if constexpr (Mode == 14) assign(d, BIT(rn & ~operand, f));         // BIC
  if constexpr (Mode == 15) assign(d, BIT(~operand, f));              // MVN
  // The return from an exception. The comparisons do it too, though they do not branch.
  if (save && d == PC) restoreStatus();
}

// For the generic handlers, which learn the operation only at run time. The fold tries the modes
// in turn and `||` stops it at the match, so a single operation runs. The S bit comes from the
// member `opcode`, which must therefore still hold the instruction being executed.
void ARM7TDMI::armALU(uint mode, uint d, uint32 rn, uint32 operand) {
  [&]<uint... Modes>(std::integer_sequence<uint, Modes...>) {
    (void)((mode == Modes && (armALU<Modes>(ArmOpcode{opcode}.save(), d, rn, operand), true)) || ...);
  }
  (std::make_integer_sequence<uint, 16>());
}

template <uint Mode, bool Save>
void ARM7TDMI::armDataImmediate(ArmOpcode op) {
  armALU<Mode>(Save, op.d(), r(op.n()), ROR(op.immediate(), op.rotation()));
}

template <uint Mode, bool Save, ArmShift Type>
void ARM7TDMI::armDataImmediateShift(ArmOpcode op) {
  armALU<Mode>(Save, op.d(), r(op.n()), shiftByImmediate<Type>(r(op.m()), op.shift()));
}

// The shift amount takes the instruction's first cycle, so every operand is read a cycle late.
template <uint Mode, bool Save, ArmShift Type>
void ARM7TDMI::armDataRegisterShift(ArmOpcode op) {
  uint32 operand = shift<Type>(late(op.m()), late(op.s()));
  armALU<Mode>(Save, op.d(), late(op.n()), operand);
}

void ARM7TDMI::armInstructionDataImmediate(ArmOpcode op) {
  armALU(op.operation(), op.d(), r(op.n()), ROR(op.immediate(), op.rotation()));
}

void ARM7TDMI::armInstructionDataImmediateShift(ArmOpcode op) {
  armALU(op.operation(), op.d(), r(op.n()), shiftByImmediate(op.shiftType(), r(op.m()), op.shift()));
}

void ARM7TDMI::armInstructionDataRegisterShift(ArmOpcode op) {
  uint32 operand = shift(op.shiftType(), late(op.m()), late(op.s()));
  armALU(op.operation(), op.d(), late(op.n()), operand);
}

// Data processing gets a routine for each operation, S bit and shift, which leaves only the registers to look
// up.
ARM7TDMI::Routine ARM7TDMI::decodeArm(uint32 word) {
  ArmOpcode op{word};
  auto forEach = []<uint... Forms>(auto routine, std::integer_sequence<uint, Forms...>) {
    return std::array<Routine, sizeof...(Forms)>{routine.template operator()<Forms>()...};
  };
  static constexpr auto Immediate =
      forEach([]<uint Form> { return &Decoder::call<&ARM7TDMI::armDataImmediate<Form / 2, Form % 2 == 1>>; },
              std::make_integer_sequence<uint, 32>());
  static constexpr auto ImmediateShift = forEach(
      []<uint Form> {
        return &Decoder::call<
            &ARM7TDMI::armDataImmediateShift<Form / 8, Form / 4 % 2 == 1, ArmShift(Form % 4)>>;
      },
      std::make_integer_sequence<uint, 128>());
  static constexpr auto RegisterShift = forEach(
      []<uint Form> {
        return &Decoder::call<
            &ARM7TDMI::armDataRegisterShift<Form / 8, Form / 4 % 2 == 1, ArmShift(Form % 4)>>;
      },
      std::make_integer_sequence<uint, 128>());

  Routine routine = Decoder::routine(op);
  // These indices must mirror the divisions in the tables above. ADDS with an LSR shift has
  // operation 4 and S 1, so `operation` is 9 and `form` is 9 * 4 + 1 = 37; unpacked, 37 / 8 = 4,
  // 37 / 4 % 2 = 1 and 37 % 4 = 1.
  uint operation = op.operation() * 2 + op.save();
  uint form = operation * 4 + uint(op.shiftType());
  if (routine == &Decoder::call<&ARM7TDMI::armInstructionDataImmediate>) return Immediate[operation];
  if (routine == &Decoder::call<&ARM7TDMI::armInstructionDataImmediateShift>) return ImmediateShift[form];
  if (routine == &Decoder::call<&ARM7TDMI::armInstructionDataRegisterShift>) return RegisterShift[form];
  return routine;
}

bool ARM7TDMI::processesData(Routine routine) {
  return routine == &Decoder::call<&ARM7TDMI::armInstructionDataImmediate> ||
         routine == &Decoder::call<&ARM7TDMI::armInstructionDataImmediateShift> ||
         routine == &Decoder::call<&ARM7TDMI::armInstructionDataRegisterShift>;
}

// A multiply takes up to four cycles in the multiplier, one to accumulate and, in the long forms, one more.
maybe<uint> ARM7TDMI::worksInRegisters(uint32 word) {
  ArmOpcode op{word};
  Routine routine = Decoder::routine(op);
  // Writing r15 branches, so such words give `nothing`. The test also turns away a comparison
  // whose d field is 15, since with the S bit it would restore the status.
  if (processesData(routine) && op.d() != PC) return 0u;
  if (routine == &Decoder::call<&ARM7TDMI::armInstructionMultiply> && op.high() != PC) return 5u;
  if (routine == &Decoder::call<&ARM7TDMI::armInstructionMultiplyLong> && op.high() != PC && op.low() != PC)
    return 6u;
  return nothing;
}

// Data processing into r15 with the S bit set would restore the status as well.
bool ARM7TDMI::onlyBranches(uint32 word) {
  ArmOpcode op{word};
  Routine routine = Decoder::routine(op);
  return routine == &Decoder::call<&ARM7TDMI::armInstructionBranch> ||
         (processesData(routine) && op.d() == PC && !op.save());
}

void ARM7TDMI::armInstructionMoveToRegisterFromStatus(ArmOpcode op) {
  if (PSR* source = op.spsr() ? registers.spsr() : &cpsr()) assign(op.d(), source->word());
}

void ARM7TDMI::armMoveToStatus(uint fields, bool saved, uint32 word) {
  PSR* target = saved ? registers.spsr() : &cpsr();
  if (!target) return;
  // Field bit 0 covers bits 0-7 of the word and field bit 3 the flags; the two between select bits
  // that do not exist. User mode can change only the flags.
  if (bit(fields, 0) && cpsr().mode != PSR::User) {
    // Has to come before `setControl`. `setMode` swaps out the bank of the mode it finds in the
    // CPSR, and returns at once if that is already the new one, so storing the mode first would
    // leave the old mode's registers in place.
    if (!saved) registers.setMode(word);
    target->setControl(word);
    // Entering Thumb state this way does not refill the pipeline.
    if (!saved && target->t) registers[PC] += 2;
  }
  if (bit(fields, 3)) target->setFlags(word);
}

void ARM7TDMI::armInstructionMoveToStatusFromImmediate(ArmOpcode op) {
  armMoveToStatus(op.fields(), op.spsr(), ROR(op.immediate(), op.rotation()));
}

void ARM7TDMI::armInstructionMoveToStatusFromRegister(ArmOpcode op) {
  armMoveToStatus(op.fields(), op.spsr(), r(op.m()));
}

void ARM7TDMI::armInstructionMultiply(ArmOpcode op) {
  if (op.accumulate()) idle();
  assign(op.high(), MUL(op.accumulate() ? r(op.low()) : 0, r(op.m()), r(op.s())));
}

void ARM7TDMI::armInstructionMultiplyLong(ArmOpcode op) {
  uint32 rm = r(op.m()), rs = r(op.s());
  idle();
  if (op.accumulate()) idle();
  multiplierCycles(rs, op.sign());

  // The signed form extends both factors before multiplying: 0xffffffff times 2 is -2, or
  // 0xfffffffffffffffe, when signed and 0x1fffffffe when unsigned.
  uint64 product = op.sign() ? uint64(int64(int32(rm)) * int32(rs)) : uint64(rm) * rs;
  if (op.accumulate()) product += uint64(r(op.high())) << 32 | r(op.low());
  assign(op.high(), product >> 32);
  assign(op.low(), product);
  if (op.save()) {
    cpsr().z = product == 0;
    cpsr().n = bit(product, 63);
  }
}

void ARM7TDMI::armInstructionBranch(ArmOpcode op) {
  // r15 reads 8 bytes ahead of the instruction. For a BL at 0x1000 it is 0x1008, so lr gets
  // 0x1004, the next instruction, and a displacement of -8 branches back to 0x1000.
  if (op.link()) assign(LR, r(PC) - 4);
  assign(PC, r(PC) + op.displacement());
}

void ARM7TDMI::armInstructionBranchExchangeRegister(ArmOpcode op) { branchExchange(r(op.m())); }

void ARM7TDMI::armInstructionSoftwareInterrupt(ArmOpcode) { exception(PSR::Supervisor, SwiVector); }

void ARM7TDMI::armInstructionUndefined(ArmOpcode) { exception(PSR::Undefined, UndefinedVector); }

// The base is written back before the loaded word arrives, so a load into the base keeps the word.
void ARM7TDMI::armTransfer(ArmOpcode op, uint mode, uint32 offset) {
  uint32 indexed = op.indexed(r(op.n()), offset);
  uint32 address = op.pre() ? indexed : r(op.n());
  uint32 word = 0;
  if (op.load()) {
    word = load(mode | Nonsequential, address);
  } else {
    store(mode | Nonsequential, address, late(op.d()));
  }
  // Post-indexing writes back whatever the writeback bit says. With base 0x1000 and offset 4
  // upwards, a pre-indexed access goes to 0x1004, a post-indexed one to 0x1000 with 0x1004 written
  // back. A store has already read d, so storing the base stores its old value.
  if (!op.pre() || op.writeback()) assign(op.n(), indexed);
  if (op.load()) assign(op.d(), word);
}

void ARM7TDMI::armInstructionMoveImmediateOffset(ArmOpcode op) {
  armTransfer(op, op.byte() ? Byte : Word, op.offset());
}

void ARM7TDMI::armInstructionMoveRegisterOffset(ArmOpcode op) {
  armTransfer(op, op.byte() ? Byte : Word, shiftByImmediate(op.shiftType(), r(op.m()), op.shift()));
}

void ARM7TDMI::armInstructionMoveHalfImmediate(ArmOpcode op) { armTransfer(op, Half, op.splitOffset()); }

void ARM7TDMI::armInstructionMoveHalfRegister(ArmOpcode op) { armTransfer(op, Half, r(op.m())); }

void ARM7TDMI::armInstructionLoadImmediate(ArmOpcode op) {
  armTransfer(op, Signed | (op.half() ? Half : Byte), op.splitOffset());
}

void ARM7TDMI::armInstructionLoadRegister(ArmOpcode op) {
  armTransfer(op, Signed | (op.half() ? Half : Byte), r(op.m()));
}

void ARM7TDMI::armInstructionMemorySwap(ArmOpcode op) {
  uint mode = Nonsequential | (op.byte() ? Byte : Word);
  uint32 word = load(mode, r(op.n()));
  // m is read before d is assigned, so naming the same register for both exchanges it with memory.
  store(mode, r(op.n()), r(op.m()));
  assign(op.d(), word);
}

void ARM7TDMI::armInstructionMoveMultiple(ArmOpcode op) {
  uint list = blockList(op.list());
  uint32 base = r(op.n());
  uint32 end = op.indexed(base, blockSize(op.list()));
  // The transfer always runs upwards, so the descending forms start from their far end. For three
  // registers and base 0x1000, the start is 0x1000 (increment after), 0x1004 (increment before),
  // 0xff8 (decrement after) or 0xff4 (decrement before).
  uint32 lowest = (op.up() ? base : end) + (op.pre() == op.up() ? 4 : 0);
  // The S bit selects the User bank, except in a load of r15, where it returns from an exception.
  bool returns = op.userBank() && op.load() && bit(list, PC);

  // A load writes the base back first, so that a base in the list ends up with the loaded word. A
  // store does it last, and `transferBlock` is told the new value for the words that need it.
  if (op.writeback() && op.load()) assign(op.n(), end);

  uint5 mode = cpsr().mode;
  // Only the transfer itself sees the User bank. The base is read and written back outside the
  // switch, in the current mode's registers.
  if (op.userBank() && !returns) registers.setMode(PSR::User);
  transferBlock(op.load(), list, lowest, op.writeback() ? op.n() : NoBase, end);
  registers.setMode(mode);
  pipeline.nonsequential = 1;

  if (op.load()) idle();
  if (returns) restoreStatus();
  if (op.writeback() && !op.load()) assign(op.n(), end);
}

}  // namespace Processor
