/*
 * Turns one instruction in memory into a line of trace text: address, mnemonic, operand, the
 * address the operand leads to, then registers and flags. The opcode byte picks a table entry, and
 * that entry's operand kind drives both the spelling of the operand and the calculation of its
 * target. Targets are worked out from the registers as they stand now, so a line is right only for
 * an instruction about to run with them. Memory is read through dreadb alone, which keeps tracing
 * from disturbing the console.
 */
#include "processor/wdc65816/addressing.hpp"

namespace Processor {
namespace {

using Operand = WDC65816::Operand;
using enum WDC65816::Operand;

// One entry per opcode byte. The table is indexed by the byte itself, so the entries must stay in
// opcode order and number 256.
struct Opcode {
  const char* mnemonic;
  // Chooses the notation and the way decode finds the target. The three immediate kinds differ
  // only in what sets their width: always 8 bits, the accumulator's width, or the index registers'
  // width.
  Operand kind;
};

// clang-format off
constexpr Opcode Opcodes[256] = {
  /* 00 */ {"brk", Immediate},     {"ora", DirectIndexedIndirect}, {"cop", Immediate},       {"ora", Stack},
  /* 04 */ {"tsb", Direct},        {"ora", Direct},                {"asl", Direct},          {"ora", DirectIndirectLong},
  /* 08 */ {"php", Implied},       {"ora", ImmediateM},            {"asl", Accumulator},     {"phd", Implied},
  /* 0c */ {"tsb", Absolute},      {"ora", Absolute},              {"asl", Absolute},        {"ora", Long},
  /* 10 */ {"bpl", Relative},      {"ora", DirectIndirectIndexed}, {"ora", DirectIndirect},  {"ora", StackIndirectIndexed},
  /* 14 */ {"trb", Direct},        {"ora", DirectX},               {"asl", DirectX},         {"ora", DirectIndirectLongIndexed},
  /* 18 */ {"clc", Implied},       {"ora", AbsoluteY},             {"inc", Implied},         {"tcs", Implied},
  /* 1c */ {"trb", Absolute},      {"ora", AbsoluteX},             {"asl", AbsoluteX},       {"ora", LongX},
  /* 20 */ {"jsr", JumpAbsolute},  {"and", DirectIndexedIndirect}, {"jsl", Long},            {"and", Stack},
  /* 24 */ {"bit", Direct},        {"and", Direct},                {"rol", Direct},          {"and", DirectIndirectLong},
  /* 28 */ {"plp", Implied},       {"and", ImmediateM},            {"rol", Accumulator},     {"pld", Implied},
  /* 2c */ {"bit", Absolute},      {"and", Absolute},              {"rol", Absolute},        {"and", Long},
  /* 30 */ {"bmi", Relative},      {"and", DirectIndirectIndexed}, {"and", DirectIndirect},  {"and", StackIndirectIndexed},
  /* 34 */ {"bit", DirectX},       {"and", DirectX},               {"rol", DirectX},         {"and", DirectIndirectLongIndexed},
  /* 38 */ {"sec", Implied},       {"and", AbsoluteY},             {"dec", Implied},         {"tsc", Implied},
  /* 3c */ {"bit", AbsoluteX},     {"and", AbsoluteX},             {"rol", AbsoluteX},       {"and", LongX},
  /* 40 */ {"rti", Implied},       {"eor", DirectIndexedIndirect}, {"wdm", Implied},         {"eor", Stack},
  /* 44 */ {"mvp", BlockMove},     {"eor", Direct},                {"lsr", Direct},          {"eor", DirectIndirectLong},
  /* 48 */ {"pha", Implied},       {"eor", ImmediateM},            {"lsr", Accumulator},     {"phk", Implied},
  /* 4c */ {"jmp", JumpAbsolute},  {"eor", Absolute},              {"lsr", Absolute},        {"eor", Long},
  /* 50 */ {"bvc", Relative},      {"eor", DirectIndirectIndexed}, {"eor", DirectIndirect},  {"eor", StackIndirectIndexed},
  /* 54 */ {"mvn", BlockMove},     {"eor", DirectX},               {"lsr", DirectX},         {"eor", DirectIndirectLongIndexed},
  /* 58 */ {"cli", Implied},       {"eor", AbsoluteY},             {"phy", Implied},         {"tcd", Implied},
  /* 5c */ {"jml", Long},          {"eor", AbsoluteX},             {"lsr", AbsoluteX},       {"eor", LongX},
  /* 60 */ {"rts", Implied},       {"adc", DirectIndexedIndirect}, {"per", PushRelative},    {"adc", Stack},
  /* 64 */ {"stz", Direct},        {"adc", Direct},                {"ror", Direct},          {"adc", DirectIndirectLong},
  /* 68 */ {"pla", Implied},       {"adc", ImmediateM},            {"ror", Accumulator},     {"rtl", Implied},
  /* 6c */ {"jmp", JumpIndirect},  {"adc", Absolute},              {"ror", Absolute},        {"adc", Long},
  /* 70 */ {"bvs", Relative},      {"adc", DirectIndirectIndexed}, {"adc", DirectIndirect},  {"adc", StackIndirectIndexed},
  /* 74 */ {"stz", DirectX},       {"adc", DirectX},               {"ror", DirectX},         {"adc", DirectIndirectLongIndexed},
  /* 78 */ {"sei", Implied},       {"adc", AbsoluteY},             {"ply", Implied},         {"tdc", Implied},
  /* 7c */ {"jmp", JumpIndexedIndirect}, {"adc", AbsoluteX},       {"ror", AbsoluteX},       {"adc", LongX},
  /* 80 */ {"bra", Relative},      {"sta", DirectIndexedIndirect}, {"brl", RelativeLong},    {"sta", Stack},
  /* 84 */ {"sty", Direct},        {"sta", Direct},                {"stx", Direct},          {"sta", DirectIndirectLong},
  /* 88 */ {"dey", Implied},       {"bit", ImmediateM},            {"txa", Implied},         {"phb", Implied},
  /* 8c */ {"sty", Absolute},      {"sta", Absolute},              {"stx", Absolute},        {"sta", Long},
  /* 90 */ {"bcc", Relative},      {"sta", DirectIndirectIndexed}, {"sta", DirectIndirect},  {"sta", StackIndirectIndexed},
  /* 94 */ {"sty", DirectX},       {"sta", DirectX},               {"stx", DirectY},         {"sta", DirectIndirectLongIndexed},
  /* 98 */ {"tya", Implied},       {"sta", AbsoluteY},             {"txs", Implied},         {"txy", Implied},
  /* 9c */ {"stz", Absolute},      {"sta", AbsoluteX},             {"stz", AbsoluteX},       {"sta", LongX},
  /* a0 */ {"ldy", ImmediateX},    {"lda", DirectIndexedIndirect}, {"ldx", ImmediateX},      {"lda", Stack},
  /* a4 */ {"ldy", Direct},        {"lda", Direct},                {"ldx", Direct},          {"lda", DirectIndirectLong},
  /* a8 */ {"tay", Implied},       {"lda", ImmediateM},            {"tax", Implied},         {"plb", Implied},
  /* ac */ {"ldy", Absolute},      {"lda", Absolute},              {"ldx", Absolute},        {"lda", Long},
  /* b0 */ {"bcs", Relative},      {"lda", DirectIndirectIndexed}, {"lda", DirectIndirect},  {"lda", StackIndirectIndexed},
  /* b4 */ {"ldy", DirectX},       {"lda", DirectX},               {"ldx", DirectY},         {"lda", DirectIndirectLongIndexed},
  /* b8 */ {"clv", Implied},       {"lda", AbsoluteY},             {"tsx", Implied},         {"tyx", Implied},
  /* bc */ {"ldy", AbsoluteX},     {"lda", AbsoluteX},             {"ldx", AbsoluteY},       {"lda", LongX},
  /* c0 */ {"cpy", ImmediateX},    {"cmp", DirectIndexedIndirect}, {"rep", Immediate},       {"cmp", Stack},
  /* c4 */ {"cpy", Direct},        {"cmp", Direct},                {"dec", Direct},          {"cmp", DirectIndirectLong},
  /* c8 */ {"iny", Implied},       {"cmp", ImmediateM},            {"dex", Implied},         {"wai", Implied},
  /* cc */ {"cpy", Absolute},      {"cmp", Absolute},              {"dec", Absolute},        {"cmp", Long},
  /* d0 */ {"bne", Relative},      {"cmp", DirectIndirectIndexed}, {"cmp", DirectIndirect},  {"cmp", StackIndirectIndexed},
  /* d4 */ {"pei", PushIndirect},  {"cmp", DirectX},               {"dec", DirectX},         {"cmp", DirectIndirectLongIndexed},
  /* d8 */ {"cld", Implied},       {"cmp", AbsoluteY},             {"phx", Implied},         {"stp", Implied},
  /* dc */ {"jmp", JumpIndirectLong}, {"cmp", AbsoluteX},          {"dec", AbsoluteX},       {"cmp", LongX},
  /* e0 */ {"cpx", ImmediateX},    {"sbc", DirectIndexedIndirect}, {"sep", Immediate},       {"sbc", Stack},
  /* e4 */ {"cpx", Direct},        {"sbc", Direct},                {"inc", Direct},          {"sbc", DirectIndirectLong},
  /* e8 */ {"inx", Implied},       {"sbc", ImmediateM},            {"nop", Implied},         {"xba", Implied},
  /* ec */ {"cpx", Absolute},      {"sbc", Absolute},              {"inc", Absolute},        {"sbc", Long},
  /* f0 */ {"beq", Relative},      {"sbc", DirectIndirectIndexed}, {"sbc", DirectIndirect},  {"sbc", StackIndirectIndexed},
  /* f4 */ {"pea", Absolute},      {"sbc", DirectX},               {"inc", DirectX},         {"sbc", DirectIndirectLongIndexed},
  /* f8 */ {"sed", Implied},       {"sbc", AbsoluteY},             {"plx", Implied},         {"xce", Implied},
  /* fc */ {"jsr", JumpIndexedIndirect}, {"sbc", AbsoluteX},       {"inc", AbsoluteX},       {"sbc", LongX},
};
// clang-format on

// How an operand that leads to an address is written.
struct Notation {
  const char* prefix;
  // Operand bytes to print, two hex digits each. It doesn't limit how many bytes are read, since
  // operandText gathers three for every kind.
  uint bytes;
  const char* suffix;
};

// Covers only the kinds that operandText hasn't already returned for. A new kind that isn't listed
// here silently gets the default.
Notation notation(Operand kind) {
  switch (kind) {
  case Direct: return {"$", 1, ""};
  case DirectX: return {"$", 1, ",x"};
  case DirectY: return {"$", 1, ",y"};
  case DirectIndirect:
  case PushIndirect: return {"($", 1, ")"};
  case DirectIndexedIndirect: return {"($", 1, ",x)"};
  case DirectIndirectIndexed: return {"($", 1, "),y"};
  case DirectIndirectLong: return {"[$", 1, "]"};
  case DirectIndirectLongIndexed: return {"[$", 1, "],y"};
  case AbsoluteX: return {"$", 2, ",x"};
  case AbsoluteY: return {"$", 2, ",y"};
  case JumpIndexedIndirect: return {"($", 2, ",x)"};
  case JumpIndirectLong: return {"[$", 2, "]"};
  case JumpIndirect: return {"($", 2, ")"};
  case Long: return {"$", 3, ""};
  case LongX: return {"$", 3, ",x"};
  case Stack: return {"$", 1, ",s"};
  case StackIndirectIndexed: return {"($", 1, ",s),y"};
  // Absolute, JumpAbsolute and the three program-relative kinds end here. Relative has a one-byte
  // operand, but operandText prints its 16-bit destination instead, hence two bytes.
  default: return {"$", 2, ""};
  }
}

// The operand still carries whatever bytes follow it in memory, so this relies on hex to keep only
// the low digits asked for. With 34 12 after the opcode, a narrow operand reads #$34 and a wide
// one #$1234.
string immediate(uint24 operand, bool narrow) { return {"#$", hex(operand, narrow ? 2 : 4)}; }

// Capitals for the flags that are set. Emulation mode has no width flags, and the break flag in X's place.
string flagLetters(uint8 status, bool emulation) {
  const char* set = emulation ? "NV1BDIZC" : "NVMXDIZC";
  const char* clear = emulation ? "nv0bdizc" : "nvmxdizc";
  string letters;
  // Place 0 is the leftmost letter and bit 7 of the status. A status of 0x30 gives nvMXdizc in
  // native mode and nv1Bdizc in emulation mode.
  for (uint place = 0; place < 8; place++) letters.append((bit(status, 7 - place) ? set : clear)[place]);
  return letters;
}

}  // namespace

// Reading a console register can change it, so $2000-$5fff of the system banks counts as zero.
uint8 WDC65816::dreadb(uint24 address) {
  // The mask keeps address bit 22 and bits 13 to 15. Bit 22 is clear in banks $00-$3f and $80-$bf,
  // so 0x802100 reduces to 0x2000 and is blocked, while 0x7e2100 reduces to 0x402000 and is read
  // as usual.
  uint32 area = address & 0x40e000;
  return area == 0x2000 || area == 0x4000 ? 0 : readDisassembler(address);
}

uint16 WDC65816::dreadw(uint24 address) { return dreadw(linear(address)); }

// Takes both byte addresses ready-made, because the high byte of a pointer need not be at low + 1
// when the pointer straddles the end of a page or bank.
uint16 WDC65816::dreadw(Location location) {
  uint8 low = dreadb(location.low);
  return low | dreadb(location.high) << 8;
}

// The third byte is found by plain addition, so it may lie in the next bank. Pointers confined to
// bank 0 need the wrapping that decode does for itself.
uint24 WDC65816::dreadl(uint24 address) {
  uint16 low = dreadw(address);
  return low | dreadb(address + 2) << 16;
}

// Gives the address an operand leads to, without running anything. The operand holds three bytes
// for every kind, so the narrower copies below drop those that belong to the next instruction.
// Index registers are added whole, which works at 8 bits because confineWidths has cleared their
// high bytes.
uint24 WDC65816::decode(Operand kind, uint24 operand, uint24 address) {
  uint8 offset = operand;
  uint16 absolute = operand;
  // The parameter is 16 bits wide, so a jump or branch past the end of the bank comes round to its
  // start instead of entering the next one.
  auto inProgramBank = [&](uint16 target) { return withinBank(byte(address, 2), target).low; };
  // All three bytes of the pointer stay in bank 0. With D at 0xff00 and an offset of 0xfe they
  // come from 0xfffe, 0xffff and 0x0000.
  auto longPointer = [&] {
    uint16 low = dreadw(withinBank(0, r.d + offset));
    return low | dreadb(uint16(r.d + offset + 2)) << 16;
  };

  switch (kind) {
  case Direct: return inDirectPage(offset).low;
  case DirectX: return inDirectPage(offset + r.x).low;
  case DirectY: return inDirectPage(offset + r.y).low;
  case DirectIndirect: return inDataBank(dreadw(inDirectPage(offset))).low;
  // X is added before the pointer is read, so it selects the pointer. In the next case Y is added
  // to the pointer's value instead.
  case DirectIndexedIndirect: return inDataBank(dreadw(inIndexedDirectPage(offset + r.x))).low;
  case DirectIndirectIndexed: return inDataBank(dreadw(inDirectPage(offset)) + r.y).low;
  case DirectIndirectLong: return longPointer();
  // The index is added to the full 24-bit pointer, so it can carry into the bank: 0x12ffff with Y
  // at 1 gives 0x130000. LongX behaves the same way.
  case DirectIndirectLongIndexed: return longPointer() + r.y;
  // PEI finds its word by bank, not through inDirectPage, just as
  // instructionPushEffectiveIndirectAddress does.
  case PushIndirect: return inDataBank(dreadw(withinBank(0, r.d + offset))).low;
  case Absolute: return inDataBank(absolute).low;
  case AbsoluteX: return inDataBank(absolute + r.x).low;
  case AbsoluteY: return inDataBank(absolute + r.y).low;
  case Long: return operand;
  case LongX: return operand + r.x;
  case Stack: return uint16(r.s + offset);
  case StackIndirectIndexed: return inDataBank(dreadw(withinBank(0, r.s + offset)) + r.y).low;
  case JumpAbsolute: return inProgramBank(absolute);
  // This is the address of the table entry, not the destination stored there. The two indirect
  // jumps below likewise give the location of their pointer, which lies in bank 0.
  case JumpIndexedIndirect: return inProgramBank(absolute + r.x);
  case JumpIndirect:
  case JumpIndirectLong: return absolute;
  // Displacements count from the next instruction, two bytes on. At 0x8000 an offset of 0xfe is
  // -2, so the branch leads back to 0x8000.
  case Relative: return inProgramBank(address + 2 + int8(offset));
  case RelativeLong:
  // These instructions are three bytes long. The displacement needs no sign extension because the
  // sum is cut to 16 bits: 0x8000 + 3 + 0xfffd leaves 0x8000.
  case PushRelative: return inProgramBank(address + 3 + absolute);
  default: return 0;
  }
}

// Kinds with no target return early; the rest show the operand as written, followed by the
// resolved address in brackets. The width flags matter only to immediates.
string WDC65816::operandText(Operand kind, uint24 address, bool narrowM, bool narrowX) {
  uint24 operand;
  for (uint index = 0; index < 3; index++) {
    // Operand bytes wrap within the program bank as fetch does, so an opcode at 0x80ffff has its
    // operand at 0x800000. Three are read even for shorter instructions, which is harmless only
    // because dreadb leaves console registers alone.
    setByte(operand, index, dreadb(withinBank(byte(address, 2), address + 1 + index).low));
  }

  switch (kind) {
  case Implied: return {};
  case Accumulator: return "a";
  case Immediate: return immediate(operand, true);
  case ImmediateM: return immediate(operand, narrowM);
  case ImmediateX: return immediate(operand, narrowX);
  // The bytes are printed in reverse of their order in memory: instructionBlockMove fetches the
  // target bank first, while the text puts the source first.
  case BlockMove: return {"$", hex(byte(operand, 1), 2), ",$", hex(byte(operand, 0), 2)};
  default: break;
  }

  auto [prefix, bytes, suffix] = notation(kind);
  uint24 target = decode(kind, operand, address);
  // A branch is easier to follow by its destination than by its displacement. PushRelative isn't
  // included, so PER shows its raw displacement and only the brackets hold the sum.
  uint24 shown = kind == Relative || kind == RelativeLong ? target : operand;
  return string{prefix, hex(shown, 2 * bytes), suffix}.size(-10).append("[", hex(target, 6), "]");
}

// The caller supplies the modes used to size immediates, while register values and flag letters
// come from the current state.
string WDC65816::disassemble(uint24 address, bool e, bool m, bool x) {
  // An address in the blocked register area reads as zero and so is listed as brk.
  auto [mnemonic, kind] = Opcodes[dreadb(address)];
  // Emulation mode forces 8-bit immediates whatever m and x say. The operand text is brought to a
  // fixed size so that the registers line up from one line to the next.
  string line{hex(address, 6), " ", mnemonic, " ", operandText(kind, address, e || m, e || x).size(-18)};
  line.append(" A:", hex(r.a, 4), " X:", hex(r.x, 4), " Y:", hex(r.y, 4));
  line.append(" S:", hex(r.s, 4), " D:", hex(r.d, 4), " B:", hex(r.b, 2));
  return line.append(" ", flagLetters(r.p, r.e));
}

}  // namespace Processor
