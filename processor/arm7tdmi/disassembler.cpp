/*
 * Turns instructions and registers into text for a person to read. `disassemble` fetches the
 * instruction through the core's `get` hook, finds its entry in the Decoder's tables and calls the
 * entry's `describe` routine on a Disassembler bound to the core and the address. Those routines
 * put a line together from the small helpers at the top, which share the name tables and the
 * punctuation. Branch targets and literal addresses are worked out from the address being
 * disassembled and not from r15. No register is written here, but the bus reads do reach the
 * owner.
 */
#include "processor/arm7tdmi/disassembler.hpp"

#include <bit>

#include "processor/arm7tdmi/decoder.hpp"

namespace Processor {
namespace {

// clang-format off
constexpr const char* _r[] = {
  "r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "sp", "lr", "pc"};
// Indexed by the four-bit condition. Entry 14, always, is empty, so an unconditional instruction
// gets no suffix.
constexpr const char* _conditions[] = {
  "eq", "ne", "cs", "cc", "mi", "pl", "vs", "vc", "hi", "ls", "ge", "lt", "gt", "le", "", "nv"};
// Indexed by the operation field, so the order is that of the encoding. `dataOperation` also
// relies on it to tell comparisons (8 to 11) and moves (13 and 15) from the rest.
constexpr const char* ArmOperations[] = {
  "and", "eor", "sub", "rsb", "add", "adc", "sbc", "rsc", "tst", "teq", "cmp", "cmn", "orr", "mov", "bic", "mvn"};
// A table of its own, because Thumb uses several of the slots differently: 2 is lsl here but sub
// in ARM, and 13 is mul instead of mov.
constexpr const char* ThumbOperations[] = {
  "and", "eor", "lsl", "lsr", "asr", "adc", "sbc", "ror", "tst", "neg", "cmp", "cmn", "orr", "mul", "bic", "mvn"};
// In the order of the two-bit shift type, which is used directly as the index.
constexpr const char* Shifts[] = {"lsl", "lsr", "asr", "ror"};
// clang-format on

const char* when(bool present, const char* text) { return present ? text : ""; }
const char* loadOrStore(bool load) { return load ? "ldr" : "str"; }
const char* addOrSubtract(bool subtract) { return subtract ? "sub " : "add "; }
const char* condition(ArmOpcode op) { return _conditions[op.condition()]; }
// The comma is part of the text, so the result can follow the base register directly.
const char* sign(ArmOpcode op) { return op.up() ? ",+" : ",-"; }
const char* statusName(ArmOpcode op) { return op.spsr() ? "spsr" : "cpsr"; }

string number(uint32 value, uint digits) { return {"0x", hex(value, digits)}; }

// Lists each register by name, without merging runs into ranges. An empty list gives "{}".
string registerList(uint list) {
  string text;
  for (uint n = 0; n < 16; n++) {
    // After the shift, a value above 1 means that a higher register is still to come, so a comma
    // is due. For list 0x4010, r4 leaves 0x401 and gets a comma, while r14 leaves 1 and gets none:
    // "{r4,lr}".
    if (bit(list, n)) text.append(_r[n], when(list >> n > 1, ","));
  }
  return {"{", text, "}"};
}

// A capital is a set bit and a small letter a clear one. "nZCv/Ift" has Z and C set and IRQs
// masked; the mode follows in hexadecimal.
string statusText(const PSR& psr) {
  string flags{psr.n ? "N" : "n", psr.z ? "Z" : "z", psr.c ? "C" : "c", psr.v ? "V" : "v"};
  string control{psr.i ? "I" : "i", psr.f ? "F" : "f", psr.t ? "T" : "t"};
  return {flags, "/", control, "/", hex(psr.mode, 2)};
}

// Shows the constant that the instruction uses, not its encoded parts: 0xFF with a rotation of 8
// appears as 0xFF000000. The leading comma is included, so callers add none.
string rotatedImmediate(ArmOpcode op) { return {",#", number(std::rotr(op.immediate(), op.rotation()), 8)}; }

// Follows the same rules for an amount of zero as `ARM7TDMI::shiftByImmediate`: LSL leaves the
// bare register, ROR means rrx, and LSR and ASR mean a shift by 32. The two have to change
// together, or the text will no longer match what is executed.
string shiftedRegister(ArmOpcode op) {
  if (!op.shift() && op.shiftType() == ArmShift::LSL) return _r[op.m()];
  if (!op.shift() && op.shiftType() == ArmShift::ROR) return {_r[op.m()], " rrx"};
  return {_r[op.m()], " ", Shifts[uint(op.shiftType())], " #", op.shift() ? op.shift() : 32};
}

// A data-processing instruction up to its second operand.
string dataOperation(ArmOpcode op) {
  uint mode = op.operation();
  // The comparisons write no register and always set the flags, so they show neither a destination
  // nor an "s". The moves have no first operand. This gives "cmp r1", "mov r0" and "adds r0,r1",
  // each waiting for its second operand.
  bool compares = mode >= 8 && mode <= 11, moves = mode == 13 || mode == 15;
  string text{ArmOperations[mode], condition(op)};
  if (!compares) text.append(when(op.save(), "s"), " ", _r[op.d()]);
  if (!moves) text.append(compares ? " " : ",", _r[op.n()]);
  return text;
}

string moveToStatus(ArmOpcode op) {
  static constexpr const char* Fields[] = {"c", "x", "s", "f"};
  string text{"msr", condition(op), " ", statusName(op), ":"};
  // One letter for each bit of the field mask, lowest first: a mask of 9 gives "msr cpsr:cf". The
  // text ends without a comma, which the second operand has to bring.
  for (uint field = 0; field < 4; field++) text.append(when(bit(op.fields(), field), Fields[field]));
  return text;
}

string transfer(ArmOpcode op, const char* suffix, const string& offset) {
  string text{loadOrStore(op.load()), condition(op), suffix, " ", _r[op.d()], ",[", _r[op.n()]};
  // `offset` brings its own leading comma, or is empty. A pre-indexed form keeps it inside the
  // bracket, as in "[r1,+0x004]", with "!" only on writeback. A post-indexed form puts it after
  // the bracket and always shows "!", since the base is updated in any case.
  return op.pre() ? string{text, offset, "]", when(op.writeback(), "!")} : string{text, "]", offset, "!"};
}

// The encoded offset counts units of the access size, so a word transfer with offset 5 shows 0x14.
// The largest, 31 * 4 = 0x7C, fits in two digits.
string thumbOffsetTransfer(ThumbOpcode op, const char* suffix, uint scale) {
  return {loadOrStore(op.load()),         suffix, " ", _r[op.d()], ",[", _r[op.n()], ",#",
          number(op.offset() * scale, 2), "]"};
}

}  // namespace

// Reads the instruction from memory again, even for the default address, so the text shows what
// memory holds now and not the word latched in the pipeline. Without `thumb`, the T bit of the
// CPSR decides, also for an address given by the caller. Only the fetch is aligned; the address is
// printed as given.
string ARM7TDMI::disassemble(maybe<uint32> address, maybe<bool> thumb) {
  Disassembler text{*this, address.valueOr(pipeline.execute.address)};
  // Generic over the opcode type, which selects the `decode` overload and with it the matching
  // kind of `describe` pointer.
  auto line = [&](auto op) {
    return string{hex(text.disassemblyAddress, 8), "  ", (text.*Decoder::decode(op).describe)(op)};
  };
  if (thumb.valueOr(cpsr().t)) {
    return line(ThumbOpcode{uint16(get(Half | Nonsequential, text.disassemblyAddress & ~1u))});
  }
  return line(ArmOpcode{get(Word | Nonsequential, text.disassemblyAddress & ~3u)});
}

string ARM7TDMI::disassembleRegisters() {
  string text;
  for (uint n = 0; n < 16; n++) text.append(_r[n], ":", hex(r(n), 8), " ");
  text.append("cpsr:", statusText(cpsr()));
  // `spsr` answers null when there is no saved status to show, and the line then ends at the CPSR.
  if (PSR* spsr = registers.spsr()) text.append(" spsr:", statusText(*spsr));
  return text;
}

// A transfer relative to pc also shows what lies at the address.
string ARM7TDMI::Disassembler::immediateTransfer(ArmOpcode op, const char* suffix, uint size, uint offset,
                                                 uint digits) const {
  // An offset of zero is left out, so the text reads "[r1]" and not "[r1,+0x000]".
  string text = transfer(op, suffix, offset ? string{sign(op), number(offset, digits)} : string{});
  if (op.n() != PC) return text;
  // An ARM instruction reads r15 as its own address plus 8. At 0x08000000, an offset of +0x010
  // therefore refers to 0x08000018.
  uint32 literal = core.get(size | Nonsequential, op.indexed(disassemblyAddress + 8, offset));
  // The digits match the width of the access. `Signed` is not passed on, so a signed load shows
  // the raw byte or half-word and not its extended value.
  return {text, " =", number(literal, size == Byte ? 2 : size == Half ? 4 : 8)};
}

string ARM7TDMI::Disassembler::armDisassembleBranch(ArmOpcode op) const {
  // The displacement counts from two instructions ahead, hence the 8: a displacement of 0x10 at
  // 0x100 shows 0x118, and a branch to itself has one of -8.
  return {"b", when(op.link(), "l"), condition(op), " ",
          number(disassemblyAddress + 8 + op.displacement(), 8)};
}

string ARM7TDMI::Disassembler::armDisassembleBranchExchangeRegister(ArmOpcode op) const {
  return {"bx", condition(op), " ", _r[op.m()]};
}

string ARM7TDMI::Disassembler::armDisassembleDataImmediate(ArmOpcode op) const {
  return {dataOperation(op), rotatedImmediate(op)};
}

string ARM7TDMI::Disassembler::armDisassembleDataImmediateShift(ArmOpcode op) const {
  return {dataOperation(op), ",", shiftedRegister(op)};
}

string ARM7TDMI::Disassembler::armDisassembleDataRegisterShift(ArmOpcode op) const {
  // The amount is only known when the instruction runs, so the special cases of `shiftedRegister`
  // don't apply.
  return {dataOperation(op), ",", _r[op.m()], " ", Shifts[uint(op.shiftType())], " ", _r[op.s()]};
}

string ARM7TDMI::Disassembler::armDisassembleLoadImmediate(ArmOpcode op) const {
  // The decoder's pattern for this row has the load bit fixed at 1, so only signed loads arrive
  // here. The 8-bit offset fits in two digits.
  return immediateTransfer(op, op.half() ? "sh" : "sb", op.half() ? Half : Byte, op.splitOffset(), 2);
}

string ARM7TDMI::Disassembler::armDisassembleLoadRegister(ArmOpcode op) const {
  return transfer(op, op.half() ? "sh" : "sb", {sign(op), _r[op.m()]});
}

string ARM7TDMI::Disassembler::armDisassembleMemorySwap(ArmOpcode op) const {
  return {"swp",      condition(op), when(op.byte(), "b"), " ", _r[op.d()], ",",
          _r[op.m()], ",[",          _r[op.n()],           "]"};
}

string ARM7TDMI::Disassembler::armDisassembleMoveHalfImmediate(ArmOpcode op) const {
  return immediateTransfer(op, "h", Half, op.splitOffset(), 2);
}

string ARM7TDMI::Disassembler::armDisassembleMoveHalfRegister(ArmOpcode op) const {
  return transfer(op, "h", {sign(op), _r[op.m()]});
}

string ARM7TDMI::Disassembler::armDisassembleMoveImmediateOffset(ArmOpcode op) const {
  // A 12-bit offset, hence three digits.
  return immediateTransfer(op, when(op.byte(), "b"), op.byte() ? Byte : Word, op.offset(), 3);
}

string ARM7TDMI::Disassembler::armDisassembleMoveMultiple(ArmOpcode op) const {
  // Increment or decrement, then before or after: a store with decrement before is "stmdb", the
  // usual push.
  string text{op.load() ? "ldm" : "stm", condition(op), op.up() ? "i" : "d", op.pre() ? "b " : "a "};
  return {
      text, _r[op.n()], when(op.writeback(), "!"), ",", registerList(op.list()), when(op.userBank(), "^")};
}

string ARM7TDMI::Disassembler::armDisassembleMoveRegisterOffset(ArmOpcode op) const {
  return transfer(op, when(op.byte(), "b"), {sign(op), shiftedRegister(op)});
}

string ARM7TDMI::Disassembler::armDisassembleMoveToRegisterFromStatus(ArmOpcode op) const {
  return {"mrs", condition(op), " ", _r[op.d()], ",", statusName(op)};
}

string ARM7TDMI::Disassembler::armDisassembleMoveToStatusFromImmediate(ArmOpcode op) const {
  return {moveToStatus(op), rotatedImmediate(op)};
}

string ARM7TDMI::Disassembler::armDisassembleMoveToStatusFromRegister(ArmOpcode op) const {
  return {moveToStatus(op), ",", _r[op.m()]};
}

string ARM7TDMI::Disassembler::armDisassembleMultiply(ArmOpcode op) const {
  string text{op.accumulate() ? "mla" : "mul", condition(op), when(op.save(), "s")};
  // In this encoding the `high` field holds the destination and the `low` field the value to add,
  // unlike the long form, where the two hold the halves of the result.
  text.append(" ", _r[op.high()], ",", _r[op.m()], ",", _r[op.s()]);
  if (op.accumulate()) text.append(",", _r[op.low()]);
  return text;
}

string ARM7TDMI::Disassembler::armDisassembleMultiplyLong(ArmOpcode op) const {
  string text{op.sign() ? "s" : "u", op.accumulate() ? "mlal" : "mull", condition(op), when(op.save(), "s")};
  // The low half of the 64-bit result comes first, as the assembler syntax has it.
  return {text, " ", _r[op.low()], ",", _r[op.high()], ",", _r[op.m()], ",", _r[op.s()]};
}

string ARM7TDMI::Disassembler::armDisassembleSoftwareInterrupt(ArmOpcode op) const {
  return {"swi", condition(op), " #", number(op.comment(), 6)};
}

string ARM7TDMI::Disassembler::armDisassembleUndefined(ArmOpcode) const { return "undefined"; }

string ARM7TDMI::Disassembler::thumbDisassembleALU(ThumbOpcode op) const {
  return {ThumbOperations[op.mode(6, 9)], " ", _r[op.d()], ",", _r[op.n()]};
}

string ARM7TDMI::Disassembler::thumbDisassembleALUExtended(ThumbOpcode op) const {
  // Three names are enough: the value 3 in these bits belongs to the branch-exchange row or to no
  // row at all.
  static constexpr const char* opcode[] = {"add", "cmp", "mov"};
  // Moving r8 to itself changes nothing and is the customary Thumb no-op, so it is shown as one.
  if (op.mode(8, 9) == 2 && op.wideD() == 8 && op.wideM() == 8) return "nop";
  return {opcode[op.mode(8, 9)], " ", _r[op.wideD()], ",", _r[op.wideM()]};
}

string ARM7TDMI::Disassembler::thumbDisassembleAddRegister(ThumbOpcode op) const {
  return {"add ", _r[op.upper()], ",", _r[op.mode(11) ? SP : PC], ",#", number(op.immediate() * 4, 3)};
}

string ARM7TDMI::Disassembler::thumbDisassembleAdjustImmediate(ThumbOpcode op) const {
  // The field that names a register in `thumbDisassembleAdjustRegister` is here the constant
  // itself, 0 to 7.
  return {addOrSubtract(op.mode(9)), _r[op.d()], ",", _r[op.n()], ",#", op.m()};
}

string ARM7TDMI::Disassembler::thumbDisassembleAdjustRegister(ThumbOpcode op) const {
  return {addOrSubtract(op.mode(9)), _r[op.d()], ",", _r[op.n()], ",", _r[op.m()]};
}

string ARM7TDMI::Disassembler::thumbDisassembleAdjustStack(ThumbOpcode op) const {
  return {addOrSubtract(op.mode(7)), "sp,#", number(op.stackOffset(), 3)};
}

string ARM7TDMI::Disassembler::thumbDisassembleBranchExchange(ThumbOpcode op) const {
  return {"bx ", _r[op.wideM()]};
}

string ARM7TDMI::Disassembler::thumbDisassembleBranchFarPrefix(ThumbOpcode op) const {
  // A far branch is a pair of half-words, each with a part of the displacement, so the second is
  // read from memory to show the whole target. At 0x200, parts of 0x1000 and 0x20 give 0x200 + 4 +
  // 0x1020 = 0x1224.
  ThumbOpcode suffix{uint16(core.get(Half | Nonsequential, (disassemblyAddress + 2) & ~1u))};
  return {"bl ", number(disassemblyAddress + 4 + op.prefixDisplacement() + suffix.suffixDisplacement(), 8)};
}

// On its own the suffix has no fixed target, as it adds to what the prefix left in lr.
string ARM7TDMI::Disassembler::thumbDisassembleBranchFarSuffix(ThumbOpcode) const { return "bl (suffix)"; }

string ARM7TDMI::Disassembler::thumbDisassembleBranchNear(ThumbOpcode op) const {
  return {"b ", number(disassemblyAddress + 4 + op.nearDisplacement(), 8)};
}

string ARM7TDMI::Disassembler::thumbDisassembleBranchTest(ThumbOpcode op) const {
  // Condition 15 never arrives, because that pattern is the software interrupt's row.
  return {"b", _conditions[op.condition()], " ", number(disassemblyAddress + 4 + op.testDisplacement(), 8)};
}

string ARM7TDMI::Disassembler::thumbDisassembleImmediate(ThumbOpcode op) const {
  static constexpr const char* opcode[] = {"mov", "cmp", "add", "sub"};
  return {opcode[op.mode(11, 12)], " ", _r[op.upper()], ",#", number(op.immediate(), 2)};
}

string ARM7TDMI::Disassembler::thumbDisassembleLoadLiteral(ThumbOpcode op) const {
  // The base is r15, 4 ahead, rounded down to a word. At 0x102 it is 0x104, so an immediate of 2
  // reads 0x10C. The brackets show this final address and not the offset.
  uint32 address = ((disassemblyAddress + 4) & ~3u) + op.immediate() * 4;
  uint32 literal = core.get(Word | Nonsequential, address);
  return {"ldr ", _r[op.upper()], ",[pc,#", number(address, 8), "] =", number(literal, 8)};
}

string ARM7TDMI::Disassembler::thumbDisassembleMoveByteImmediate(ThumbOpcode op) const {
  return thumbOffsetTransfer(op, "b", 1);
}

string ARM7TDMI::Disassembler::thumbDisassembleMoveHalfImmediate(ThumbOpcode op) const {
  return thumbOffsetTransfer(op, "h", 2);
}

string ARM7TDMI::Disassembler::thumbDisassembleMoveMultiple(ThumbOpcode op) const {
  return {op.load() ? "ldmia " : "stmia ", _r[op.upper()], "!,", registerList(op.immediate())};
}

string ARM7TDMI::Disassembler::thumbDisassembleMoveRegisterOffset(ThumbOpcode op) const {
  // Direction, size and sign are mixed in these three bits, so the whole mnemonic comes from the
  // table.
  static constexpr const char* opcode[] = {"str", "strh", "strb", "ldsb", "ldr", "ldrh", "ldrb", "ldsh"};
  return {opcode[op.mode(9, 11)], " ", _r[op.d()], ",[", _r[op.n()], ",", _r[op.m()], "]"};
}

string ARM7TDMI::Disassembler::thumbDisassembleMoveStack(ThumbOpcode op) const {
  return {loadOrStore(op.load()), " ", _r[op.upper()], ",[sp,#", number(op.immediate() * 4, 3), "]"};
}

string ARM7TDMI::Disassembler::thumbDisassembleMoveWordImmediate(ThumbOpcode op) const {
  return thumbOffsetTransfer(op, "", 4);
}

string ARM7TDMI::Disassembler::thumbDisassembleShiftImmediate(ThumbOpcode op) const {
  uint type = op.mode(11, 12);
  // As in ARM, an encoded zero means 32 for lsr and asr but a true zero for lsl. Type 3 never
  // arrives: those opcodes belong to the add and subtract rows.
  uint amount = op.offset() || ArmShift(type) == ArmShift::LSL ? op.offset() : 32;
  return {Shifts[type], " ", _r[op.d()], ",", _r[op.n()], ",#", amount};
}

string ARM7TDMI::Disassembler::thumbDisassembleSoftwareInterrupt(ThumbOpcode op) const {
  return {"swi #", number(op.immediate(), 2)};
}

string ARM7TDMI::Disassembler::thumbDisassembleStackMultiple(ThumbOpcode op) const {
  // The list can go beyond r7, with lr on a push and pc on a pop.
  return {op.load() ? "pop " : "push ", registerList(op.stackList())};
}

string ARM7TDMI::Disassembler::thumbDisassembleUndefined(ThumbOpcode) const { return "undefined"; }

}  // namespace Processor
