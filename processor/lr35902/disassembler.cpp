/*
 * Turns the bytes at an address into one line of text: the address, the instruction and the
 * register values at the time of the call. Opcodes 0x00-0x3f and 0xc0-0xff are irregular and come
 * from pattern tables that expand fills in, while the two quarters between them are put together
 * from the opcode's bit fields. Opcodes behind the 0xcb prefix have a decoder of their own. Memory
 * is read through readDebugger, and no register is changed.
 */
#include "processor/lr35902/lr35902.hpp"

namespace Processor {
namespace {

// A capital stands for an operand: B a byte, W a word, S a signed byte, T the target of a relative jump.
// clang-format off
constexpr const char* FirstQuarter[64] = {
  "nop",               "ld   bc,$W",        "ld   (bc),a",       "inc  bc",           // 00
  "inc  b",            "dec  b",            "ld   b,$B",         "rlca",              // 04
  "ld   ($W),sp",      "add  hl,bc",        "ld   a,(bc)",       "dec  bc",           // 08
  "inc  c",            "dec  c",            "ld   c,$B",         "rrca",              // 0c
  "stop",              "ld   de,$W",        "ld   (de),a",       "inc  de",           // 10
  "inc  d",            "dec  d",            "ld   d,$B",         "rla",               // 14
  "jr   $T",           "add  hl,de",        "ld   a,(de)",       "dec  de",           // 18
  "inc  e",            "dec  e",            "ld   e,$B",         "rra",               // 1c
  "jr   nz,$T",        "ld   hl,$W",        "ldi  (hl),a",       "inc  hl",           // 20
  "inc  h",            "dec  h",            "ld   h,$B",         "daa",               // 24
  "jr   z,$T",         "add  hl,hl",        "ldi  a,(hl)",       "dec  hl",           // 28
  "inc  l",            "dec  l",            "ld   l,$B",         "cpl",               // 2c
  "jr   nc,$T",        "ld   sp,$W",        "ldd  (hl),a",       "inc  sp",           // 30
  "inc  (hl)",         "dec  (hl)",         "ld   (hl),$B",      "scf",               // 34
  "jr   c,$T",         "add  hl,sp",        "ldd  a,(hl)",       "dec  sp",           // 38
  "inc  a",            "dec  a",            "ld   a,$B",         "ccf",               // 3c
};

// Indexed by opcode - 0xc0. The entry for 0xcb is never used, because disassembleOpcode handles
// that prefix first; xx marks the opcodes that instruction() runs as NOP.
constexpr const char* LastQuarter[64] = {
  "ret  nz",           "pop  bc",           "jp   nz,$W",        "jp   $W",           // c0
  "call nz,$W",        "push bc",           "add  a,$B",         "rst  $0000",        // c4
  "ret  z",            "ret",               "jp   z,$W",         "",                  // c8
  "call z,$W",         "call $W",           "adc  a,$B",         "rst  $0008",        // cc
  "ret  nc",           "pop  de",           "jp   nc,$W",        "xx",                // d0
  "call nc,$W",        "push de",           "sub  a,$B",         "rst  $0010",        // d4
  "ret  c",            "reti",              "jp   c,$W",         "xx",                // d8
  "call c,$W",         "xx",                "sbc  a,$B",         "rst  $0018",        // dc
  "ldh  ($ffB),a",     "pop  hl",           "ldh  ($ff00+c),a",  "xx",                // e0
  "xx",                "push hl",           "and  a,$B",         "rst  $0020",        // e4
  "add  sp,$S",        "jp   hl",           "ld   ($W),a",       "xx",                // e8
  "xx",                "xx",                "xor  a,$B",         "rst  $0028",        // ec
  "ldh  a,($ffB)",     "pop  af",           "ldh  a,($ff00+c)",  "di",                // f0
  "xx",                "push af",           "or  a,$B",          "rst  $0030",        // f4
  "ld   hl,sp+$S",     "ld   sp,hl",        "ld   a,($W)",       "ei",                // f8
  "xx",                "xx",                "cp   a,$B",         "rst  $0038",        // fc
};
// clang-format on

constexpr const char* Operands[] = {"b", "c", "d", "e", "h", "l", "(hl)", "a"};
// Bits 5-3 of opcodes 0x80-0xbf index this list, so its order is fixed by the encoding.
constexpr const char* Arithmetic[] = {"add  ", "adc  ", "sub  ", "sbc  ", "and  ", "xor  ", "or   ", "cp   "};
// Same order as the Shifts table in instructionCB; the two must change together.
constexpr const char* Shifts[] = {"rlc  ", "rrc  ", "rl   ", "rr   ", "sla  ", "sra  ", "swap ", "srl  "};
constexpr const char* BitOperations[] = {"bit  ", "res  ", "set  "};

// Copies the pattern and replaces each capital B, W, S or T, so a pattern can't use these letters
// as plain text.
string expand(const char* pattern, uint16 pc, uint8 low, uint8 high) {
  string text;
  for (; *pattern; pattern++) {
    switch (*pattern) {
    case 'B': text.append(hex(low, 2)); break;
    case 'W': text.append(hex(high << 8 | low, 4)); break;
    case 'S': text.append(hex(uint16(int8(low)), 4)); break;
    // A jump counts from the end of its two bytes: at pc 0x0150 with low 0xfb the target is 0x0152
    // - 5 = 0x014d.
    case 'T': text.append(hex(uint16(pc + 2 + int8(low)), 4)); break;
    default: text.append(*pattern);
    }
  }
  return text;
}

}  // namespace

string LR35902::disassemble(uint16 pc) {
  string text = disassembleOpcode(pc);
  // The longest instructions, such as ldh  ($ff00+c),a, take 16 characters, so this width keeps
  // the registers in line.
  text.size(-16, ' ');
  string line{hex(pc, 4), "  ", text, "  "};
  auto show = [&](const char* name, uint16 value) { line.append(" ", name, ":", hex(value, 4)); };
  show("AF", r.AF);
  show("BC", r.BC);
  show("DE", r.DE);
  show("HL", r.HL);
  show("SP", r.SP);
  return line;
}

string LR35902::disassembleOpcode(uint16 pc) {
  uint8 opcode = readDebugger(pc);
  uint8 low = readDebugger(pc + 1);
  uint8 high = readDebugger(pc + 2);
  // The prefix has to be caught before the quarters are told apart, as it lies in the last one.
  if (opcode == 0xcb) return disassembleOpcodeCB(pc + 1);
  // By its bits 0x76 would come out as a load from (hl) to (hl).
  if (opcode == 0x76) return "halt";

  const char* source = Operands[bits(opcode, 0, 2)];
  switch (bits(opcode, 6, 7)) {
  case 0: return expand(FirstQuarter[opcode], pc, low, high);
  case 1: return {"ld   ", Operands[bits(opcode, 3, 5)], ",", source};
  // For example 0x9e is 10 011 110: operation 3 and operand 6, which gives sbc  a,(hl).
  case 2: return {Arithmetic[bits(opcode, 3, 5)], "a,", source};
  default: return expand(LastQuarter[opcode - 0xc0], pc, low, high);
  }
}

// Here pc is the address of the byte after the prefix. A second byte of 0x7c is 01 111 100, which
// reads as bit  7,h.
string LR35902::disassembleOpcodeCB(uint16 pc) {
  uint8 opcode = readDebugger(pc);
  uint group = bits(opcode, 6, 7);
  uint index = bits(opcode, 3, 5);
  const char* target = Operands[bits(opcode, 0, 2)];
  if (group == 0) return {Shifts[index], target};
  // Groups 1 to 3 map to entries 0 to 2, since group 0 has already returned as a shift.
  return {BitOperations[group - 1], index, ",", target};
}

}  // namespace Processor
