// The ARM and Thumb opcode maps. Each row gives a bit pattern, in which a letter stands for a bit of a field,
// with the routines that execute and describe it. The compiler expands the rows into one byte per slot.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "processor/arm7tdmi/arm7tdmi.hpp"
#include "processor/arm7tdmi/disassembler.hpp"

namespace Processor {

// For every value of the decoded bits, the row that matches it, or row 0 if none does.
template <uint Slots, typename Encoding, size_t Rows>
consteval std::array<uint8, Slots> expandEncodings(const Encoding (&encodings)[Rows]) {
  // Slots start at zero, so an opcode that no pattern claims falls to row 0. The loop starts at
  // row 1 because row 0 has an empty pattern and serves only as that fallback. Rows are stored as
  // bytes, so a table can have at most 256 of them.
  std::array<uint8, Slots> slots{};
  for (uint row = 1; row < Rows; row++) {
    uint fixed = 0, free = 0;
    for (char symbol : encodings[row].pattern) {
      if (symbol == ' ') continue;
      // A letter puts 0 in `fixed` and 1 in `free`; which letter it is makes no difference. "0001
      // 0b00  1001" gives fixed 0x109 and free 0x040, so its row claims slots 0x109 and 0x149. A
      // pattern needs as many symbols as the slot index has bits: 12 for ARM, 9 for Thumb.
      fixed = fixed << 1 | (symbol == '1');
      free = free << 1 | (symbol != '0' && symbol != '1');
    }
    uint fields = 0;
    do {
      // Reaching a throw during constant evaluation stops the build, so an overlap can't get into
      // the tables. Since no slot is claimed twice, the order of the rows after row 0 has no
      // effect on decoding.
      if (slots[fixed | fields]) throw "two patterns claim the same opcode";
      slots[fixed | fields] = row;
      // Steps through each combination of the free bits, as the subtraction carries across the
      // fixed ones. With free = 0b101 the values run 0, 1, 4, 5 and back to 0, which ends the
      // loop. A pattern without letters still fills its one slot, because the test comes last.
      fields = (fields - free) & free;
    } while (fields);
  }
  return slots;
}

// Turns an opcode into a table row, and the row into what the caller needs: the whole entry for
// the disassembler, a direct call for execution, or a plain function pointer to keep. The ARM
// paths all go through `row`, so they agree on what a word means. There is no state here, only
// constant tables. The condition field takes no part in the lookup, so whoever executes a word has
// to test its condition first.
struct ARM7TDMI::Decoder {
  template <typename Opcode>
  struct Encoding {
    // The spaces only group the bits for the reader and are skipped on expansion.
    std::string_view pattern;
    void (ARM7TDMI::*execute)(Opcode);
    // Const, unlike `execute`: describing an instruction leaves the Disassembler as it was.
    string (Disassembler::*describe)(Opcode) const;
  };

  // Always yields a valid entry, since an unmatched word lands on row 0, the undefined
  // instruction. The table is static, so the reference stays good.
  static const Encoding<ArmOpcode>& decode(ArmOpcode op) { return Arm[row(op)]; }

  // The top nine bits of the half-word are the index. For 0x4770, `bx lr`, that is 0x8E, or 0100
  // 0111 0, which is the branch-exchange row.
  static const Encoding<ThumbOpcode>& decode(ThumbOpcode op) { return Thumb[ThumbSlots[op.half >> 7]]; }

  // A switch over the rows. Unlike a call through the table, it lets the routines be inlined into an owner's
  // loop, and the owner's bus into them.
  static void execute(ARM7TDMI& core, ArmOpcode op) {
    // The fold over || compares the wanted row with each index in turn. The comma makes the
    // matching operand true, so the fold stops after that one call and exactly one routine runs.
    // Row 0 is among the indices, so an undefined word is executed as well.
    [&]<size_t... Rows>(uint wanted, std::index_sequence<Rows...>) {
      (void)((wanted == Rows && (call<Arm[Rows].execute>(core, op), true)) || ...);
    }
    (row(op), std::make_index_sequence<std::size(Arm)>());
  }

  // The same routines, to be called through a pointer. Those that enter an exception have none.
  static Routine routine(ArmOpcode op) {
    // The test is on the handler and not on a row number, so it still holds when rows are added or
    // moved. Another handler that enters an exception would have to be added here.
    auto execute = Arm[row(op)].execute;
    if (execute == &Core::armInstructionUndefined || execute == &Core::armInstructionSoftwareInterrupt)
      return {};
    // `ArmRoutines` is built from `Arm` in the same order, so one row number serves both.
    return ArmRoutines[row(op)];
  }

  // Each routine is whole in itself, so a call through a pointer costs no more calls inside.
  template <auto Handler>
  [[gnu::flatten]] static void call(ARM7TDMI& core, ArmOpcode op) {
    (core.*Handler)(op);
  }

private:
  // Joins the two bit groups into a 12-bit index. For 0xE12FFF1E, `bx lr`, bits 27-20 are 0x12 and
  // bits 7-4 are 1, giving 0x121, the slot of "0001 0010  0001". Bits 19-8 and 3-0 are not looked
  // at, so words that differ only there share a row.
  static uint row(ArmOpcode op) { return ArmSlots[bits(op.word, 20, 27) << 4 | bits(op.word, 4, 7)]; }

  using Core = ARM7TDMI;
  using Text = Disassembler;

  // clang-format off
  // Bits 27-20 and 7-4. The comparisons exist only with S set: their other half holds BX, MRS and MSR.
  static constexpr Encoding<ArmOpcode> Arm[] = {
    {"",                &Core::armInstructionUndefined,                 &Text::armDisassembleUndefined},
    {"101l dddd  dddd", &Core::armInstructionBranch,                    &Text::armDisassembleBranch},
    {"0001 0010  0001", &Core::armInstructionBranchExchangeRegister,    &Text::armDisassembleBranchExchangeRegister},
    {"0010 ooos  iiii", &Core::armInstructionDataImmediate,             &Text::armDisassembleDataImmediate},
    {"0011 0oo1  iiii", &Core::armInstructionDataImmediate,             &Text::armDisassembleDataImmediate},
    {"0011 1oos  iiii", &Core::armInstructionDataImmediate,             &Text::armDisassembleDataImmediate},
    {"0000 ooos  ktt0", &Core::armInstructionDataImmediateShift,        &Text::armDisassembleDataImmediateShift},
    {"0001 0oo1  ktt0", &Core::armInstructionDataImmediateShift,        &Text::armDisassembleDataImmediateShift},
    {"0001 1oos  ktt0", &Core::armInstructionDataImmediateShift,        &Text::armDisassembleDataImmediateShift},
    {"0000 ooos  0tt1", &Core::armInstructionDataRegisterShift,         &Text::armDisassembleDataRegisterShift},
    {"0001 0oo1  0tt1", &Core::armInstructionDataRegisterShift,         &Text::armDisassembleDataRegisterShift},
    {"0001 1oos  0tt1", &Core::armInstructionDataRegisterShift,         &Text::armDisassembleDataRegisterShift},
    {"000p u1w1  11h1", &Core::armInstructionLoadImmediate,             &Text::armDisassembleLoadImmediate},
    {"000p u0w1  11h1", &Core::armInstructionLoadRegister,              &Text::armDisassembleLoadRegister},
    {"0001 0b00  1001", &Core::armInstructionMemorySwap,                &Text::armDisassembleMemorySwap},
    {"000p u1wl  1011", &Core::armInstructionMoveHalfImmediate,         &Text::armDisassembleMoveHalfImmediate},
    {"000p u0wl  1011", &Core::armInstructionMoveHalfRegister,          &Text::armDisassembleMoveHalfRegister},
    {"010p ubwl  iiii", &Core::armInstructionMoveImmediateOffset,       &Text::armDisassembleMoveImmediateOffset},
    {"100p uswl  rrrr", &Core::armInstructionMoveMultiple,              &Text::armDisassembleMoveMultiple},
    {"011p ubwl  ktt0", &Core::armInstructionMoveRegisterOffset,        &Text::armDisassembleMoveRegisterOffset},
    {"0001 0r00  0000", &Core::armInstructionMoveToRegisterFromStatus,  &Text::armDisassembleMoveToRegisterFromStatus},
    {"0011 0r10  iiii", &Core::armInstructionMoveToStatusFromImmediate, &Text::armDisassembleMoveToStatusFromImmediate},
    {"0001 0r10  0000", &Core::armInstructionMoveToStatusFromRegister,  &Text::armDisassembleMoveToStatusFromRegister},
    {"0000 00as  1001", &Core::armInstructionMultiply,                  &Text::armDisassembleMultiply},
    {"0000 1uas  1001", &Core::armInstructionMultiplyLong,              &Text::armDisassembleMultiplyLong},
    {"1111 iiii  iiii", &Core::armInstructionSoftwareInterrupt,         &Text::armDisassembleSoftwareInterrupt},
  };

  // Bits 15-7.
  static constexpr Encoding<ThumbOpcode> Thumb[] = {
    {"",            &Core::thumbInstructionUndefined,          &Text::thumbDisassembleUndefined},
    {"0000 oiii i", &Core::thumbInstructionShiftImmediate,     &Text::thumbDisassembleShiftImmediate},
    {"0001 0iii i", &Core::thumbInstructionShiftImmediate,     &Text::thumbDisassembleShiftImmediate},
    {"0001 10om m", &Core::thumbInstructionAdjustRegister,     &Text::thumbDisassembleAdjustRegister},
    {"0001 11oi i", &Core::thumbInstructionAdjustImmediate,    &Text::thumbDisassembleAdjustImmediate},
    {"001o oddd i", &Core::thumbInstructionImmediate,          &Text::thumbDisassembleImmediate},
    {"0100 00oo o", &Core::thumbInstructionALU,                &Text::thumbDisassembleALU},
    {"0100 010o d", &Core::thumbInstructionALUExtended,        &Text::thumbDisassembleALUExtended},
    {"0100 0110 d", &Core::thumbInstructionALUExtended,        &Text::thumbDisassembleALUExtended},
    {"0100 0111 0", &Core::thumbInstructionBranchExchange,     &Text::thumbDisassembleBranchExchange},
    {"0100 1ddd i", &Core::thumbInstructionLoadLiteral,        &Text::thumbDisassembleLoadLiteral},
    {"0101 ooom m", &Core::thumbInstructionMoveRegisterOffset, &Text::thumbDisassembleMoveRegisterOffset},
    {"0110 liii i", &Core::thumbInstructionMoveWordImmediate,  &Text::thumbDisassembleMoveWordImmediate},
    {"0111 liii i", &Core::thumbInstructionMoveByteImmediate,  &Text::thumbDisassembleMoveByteImmediate},
    {"1000 liii i", &Core::thumbInstructionMoveHalfImmediate,  &Text::thumbDisassembleMoveHalfImmediate},
    {"1001 lddd i", &Core::thumbInstructionMoveStack,          &Text::thumbDisassembleMoveStack},
    {"1010 oddd i", &Core::thumbInstructionAddRegister,        &Text::thumbDisassembleAddRegister},
    {"1011 0000 o", &Core::thumbInstructionAdjustStack,        &Text::thumbDisassembleAdjustStack},
    {"1011 l10r r", &Core::thumbInstructionStackMultiple,      &Text::thumbDisassembleStackMultiple},
    {"1100 lnnn r", &Core::thumbInstructionMoveMultiple,       &Text::thumbDisassembleMoveMultiple},
    {"1101 0ccc i", &Core::thumbInstructionBranchTest,         &Text::thumbDisassembleBranchTest},
    {"1101 10cc i", &Core::thumbInstructionBranchTest,         &Text::thumbDisassembleBranchTest},
    {"1101 110c i", &Core::thumbInstructionBranchTest,         &Text::thumbDisassembleBranchTest},
    {"1101 1110 i", &Core::thumbInstructionBranchTest,         &Text::thumbDisassembleBranchTest},
    {"1101 1111 i", &Core::thumbInstructionSoftwareInterrupt,  &Text::thumbDisassembleSoftwareInterrupt},
    {"1110 0iii i", &Core::thumbInstructionBranchNear,         &Text::thumbDisassembleBranchNear},
    {"1111 0iii i", &Core::thumbInstructionBranchFarPrefix,    &Text::thumbDisassembleBranchFarPrefix},
    {"1111 1iii i", &Core::thumbInstructionBranchFarSuffix,    &Text::thumbDisassembleBranchFarSuffix},
  };
  // clang-format on

  static constexpr auto ArmSlots = expandEncodings<4096>(Arm);
  // Instantiates `call` once per row, which turns each member function into a static one with the
  // signature of `Routine`. It has to follow `Arm`, whose size and handlers it reads at compile
  // time.
  static constexpr auto ArmRoutines = []<size_t... Rows>(std::index_sequence<Rows...>) {
    return std::array<ARM7TDMI::Routine, sizeof...(Rows)>{&call<Arm[Rows].execute>...};
  }
  (std::make_index_sequence<std::size(Arm)>());
  // Nine symbols per pattern make 512 slots. A half-word such as 0xE800 matches none of them and
  // stays on row 0.
  static constexpr auto ThumbSlots = expandEncodings<512>(Thumb);
};

}  // namespace Processor
