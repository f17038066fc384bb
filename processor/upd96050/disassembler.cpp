// An OP or RT does several things at once, and each is shown on a line of its own.
#include "processor/upd96050/upd96050.hpp"

namespace Processor {

namespace {

// The six spaces match the four address digits and two blanks that `disassemble` puts first, so
// the further lines of an instruction align under its first.
constexpr char NextLine[] = "\n      ";

// clang-format off
constexpr const char* Operations[] = {
  "nop", "or", "and", "xor", "sub", "add", "sbb", "adc", "dec", "inc", "cmp", "shr1", "shl1", "shl2", "shl4", "xchg",
};
// Indexed directly by the field's value, as are the other plain tables here, so the order must
// follow the enumerators in `NecOpcode`.
constexpr const char* Sources[] = {
  "trb", "a", "b", "tr", "dp", "rp", "ro", "sgn", "dr", "drnf", "sr", "sim", "sil", "k", "l", "mem",
};
constexpr const char* Destinations[] = {
  "non", "a", "b", "tr", "dp", "rp", "dr", "sr", "sol", "som", "k", "klr", "klm", "l", "trb", "mem",
};
constexpr const char* Operands[] = {"ram", "idb", "m", "n"};
constexpr const char* ColumnSteps[] = {"dpnop", "dpinc", "dpdec", "dpclr"};

// The values of `brch` are sparse, so this table is searched rather than indexed.
constexpr struct { uint brch; const char* name; } Jumps[] = {
  {0x000, "jmpso"},
  {0x080, "jnca"},   {0x082, "jca"},    {0x084, "jncb"},   {0x086, "jcb"},
  {0x088, "jnza"},   {0x08a, "jza"},    {0x08c, "jnzb"},   {0x08e, "jzb"},
  {0x090, "jnova0"}, {0x092, "jova0"},  {0x094, "jnovb0"}, {0x096, "jovb0"},
  {0x098, "jnova1"}, {0x09a, "jova1"},  {0x09c, "jnovb1"}, {0x09e, "jovb1"},
  {0x0a0, "jnsa0"},  {0x0a2, "jsa0"},   {0x0a4, "jnsb0"},  {0x0a6, "jsb0"},
  {0x0a8, "jnsa1"},  {0x0aa, "jsa1"},   {0x0ac, "jnsb1"},  {0x0ae, "jsb1"},
  {0x0b0, "jdpl0"},  {0x0b1, "jdpln0"}, {0x0b2, "jdplf"},  {0x0b3, "jdplnf"},
  {0x0b4, "jnsiak"}, {0x0b6, "jsiak"},  {0x0b8, "jnsoak"}, {0x0ba, "jsoak"},
  {0x0bc, "jnrqm"},  {0x0be, "jrqm"},
  {0x100, "ljmp"},   {0x101, "hjmp"},   {0x140, "lcall"},  {0x141, "hcall"},
};
// clang-format on

string mnemonic(string name) { return name.size(-8); }

string operationText(NecOpcode opcode) {
  string text = mnemonic(Operations[uint(opcode.alu())]);
  // This relies on the order of `Alu`: the operations from DEC on work on the accumulator alone
  // and ignore the selected operand.
  if (opcode.alu() < NecOpcode::Alu::DEC) text.append(Operands[uint(opcode.pselect())], ",");
  text.append(opcode.asl() ? "b" : "a");
  text.append(NextLine, mnemonic("mov"), Sources[uint(opcode.src())], ",", Destinations[uint(opcode.dst())]);
  if (opcode.dpl() != NecOpcode::Dpl::NOP) text.append(NextLine, ColumnSteps[uint(opcode.dpl())]);
  // A mask toggled into the row bits of `dp`, not a new row: 3 prints as "m3" and flips bits 4 and
  // 5.
  if (opcode.dphm()) text.append(NextLine, "m", hex(opcode.dphm(), 1));
  if (opcode.rpdec()) text.append(NextLine, "rpdec");
  if (opcode.type() == NecOpcode::Type::RT) text.append(NextLine, "ret");
  return text;
}

string jumpText(NecOpcode opcode, uint next) {
  // Stays in place for a `brch` that the table lacks; the core takes no jump on such a value.
  const char* name = "??????";
  for (auto& jump : Jumps) {
    if (jump.brch == opcode.brch()) name = jump.name;
  }
  // JMPSO goes wherever `so` points at run time, which the word cannot tell, so zero is printed.
  uint target = opcode.brch() == NecOpcode::JMPSO ? 0 : opcode.target(next);
  return {mnemonic(name), "$", hex(target, 4)};
}

string loadText(NecOpcode opcode) {
  return {mnemonic("ld"), "$", hex(opcode.id(), 4), ",", Destinations[uint(opcode.dst())]};
}

}  // namespace

string uPD96050::disassemble(uint14 address) const {
  NecOpcode opcode{programROM[address]};
  string text{hex(address, 4), "  "};
  switch (opcode.type()) {
  // The following address picks the half for a conditional jump: at 0x1fff it is 0x2000, so an
  // `na` of 0x0010 shows as 2010.
  case NecOpcode::Type::JP: return text.append(jumpText(opcode, address + 1));
  case NecOpcode::Type::LD: return text.append(loadText(opcode));
  // OP and RT share one layout; `operationText` adds the "ret" itself.
  default: return text.append(operationText(opcode));
  }
}

}  // namespace Processor
