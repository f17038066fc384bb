/*
 * Checks the text that disassemble() makes of an instruction, from its address to the registers
 * and flags. Some tests compare text with fixed strings, and one runs the instruction afterwards
 * and looks for the address shown among those it used. The tests cut lines by column, so a change
 * in the layout has to be followed here.
 */
#include "tests/processor/wdc65816/bench.hpp"

namespace Tests {
namespace {

// Skips six address digits and a space, then keeps the mnemonic, operand and bracketed address.
// Trailing blanks stay, so expected texts are padded to 22 characters.
std::string instructionText(const string& line) { return std::string(line.data()).substr(7, 22); }

TEST(Wdc65816Trace, ALineShowsAddressInstructionRegistersAndFlags) {
  Bench emulation({.e = true, .p = I, .pc = 0x8000, .s = 0x1ff, .b = 0}, {0xa9, 0x12});
  EXPECT_STREQ(emulation.disassemble().data(),
               "008000 lda #$12               A:0000 X:0000 Y:0000 S:01ff D:0000 B:00 nv1BdIzc");
  Bench native({.p = N | M8 | C, .a = 0xabcd, .x = 1, .y = 2, .d = 3}, {0xa2, 0x34, 0x12});
  EXPECT_STREQ(native.disassemble().data(),
               "128000 ldx #$1234             A:abcd X:0001 Y:0002 S:01f0 D:0003 B:7e NvMxdizC");
  // The first flag alone narrows the operand to one byte, although the processor's own index
  // registers are 16 bits wide.
  EXPECT_EQ(instructionText(native.disassemble(0x128000, true, false, false)), "ldx #$34              ");
  EXPECT_EQ(native.log(), "");
}

// Traced from another bank than the program counter's, and with the operand wrapping round the bank's end.
TEST(Wdc65816Trace, EachKindOfOperandHasItsNotation) {
  // clang-format off
  const std::pair<uint8, const char*> cases[] = {
    {0x0a, "asl a                 "}, {0x1a, "inc                   "}, {0x42, "wdm                   "},
    {0x00, "brk #$10              "}, {0x89, "bit #$2010            "}, {0x44, "mvp $20,$10           "},
    {0x05, "ora $10       [000010]"}, {0x15, "ora $10,x     [000011]"}, {0x96, "stx $10,y     [000012]"},
    {0x12, "ora ($10)     [7ebbaa]"}, {0x01, "ora ($10,x)   [7eccbb]"}, {0x11, "ora ($10),y   [7ebbac]"},
    {0x07, "ora [$10]     [ccbbaa]"}, {0x17, "ora [$10],y   [ccbbac]"}, {0xd4, "pei ($10)     [7ebbaa]"},
    {0x0d, "ora $2010     [7e2010]"}, {0x1d, "ora $2010,x   [7e2011]"}, {0x19, "ora $2010,y   [7e2012]"},
    {0x0f, "ora $302010   [302010]"}, {0x1f, "ora $302010,x [302011]"}, {0x22, "jsl $302010   [302010]"},
    {0x03, "ora $10,s     [000200]"}, {0x13, "ora ($10,s),y [7e0002]"}, {0xf4, "pea $2010     [7e2010]"},
    {0x20, "jsr $2010     [c02010]"}, {0x6c, "jmp ($2010)   [002010]"}, {0x7c, "jmp ($2010,x) [c02011]"},
    {0xdc, "jmp [$2010]   [002010]"}, {0x10, "bpl $000f     [c0000f]"}, {0x82, "brl $2010     [c02010]"},
    {0x62, "per $2010     [c02010]"},
  };
  // clang-format on
  for (auto [opcode, text] : cases) {
    Bench cpu({.x = 1, .y = 2});
    // The last operand byte lands at $c0:0000. BPL's offset counts from $ffff, so $10 leads to
    // $c0:000f.
    cpu.place(0xc0fffd, {opcode, 0x10, 0x20, 0x30});
    // A long pointer takes its bank from the third byte and gives $cc:bbaa, while a short one gets
    // bank $7e.
    cpu.place(0x10, {0xaa, 0xbb, 0xcc});
    EXPECT_EQ(instructionText(cpu.disassemble(0xc0fffd, false, false, false)), text);
  }
}

TEST(Wdc65816Trace, TheAddressShownIsOneThatExecutionUses) {
  const State states[] = {{.e = true, .pc = 0x12ff01, .x = 0x80, .y = 0xff, .d = 0x100},
                          {.e = true, .pc = 0x120000, .x = 1, .y = 1, .d = 0xff01},
                          {.e = true, .pc = 0x120000, .x = 0x7f, .d = 0x0101},
                          {.pc = 0x12fff0, .x = 0xff00, .y = 0xff00, .s = 0xff00, .d = 0xff00, .b = 0xff}};
  for (auto& state : states) {
    for (uint opcode = 0; opcode < 256; opcode++) {
      for (uint8 operand : {0x7f, 0x80, 0xfe, 0xff}) {
        Bench cpu(state, {uint8(opcode), operand, 0xf0, 0xf0});
        // Neighbouring bytes differ, so a pointer taken from a wrong address shows.
        for (uint16 address = 0xfffe; address != 0x0210; address++) cpu.memory[address] = address % 61 + 0x80;
        std::string text = instructionText(cpu.disassemble());
        // PEA, PEI and PER push the address shown as a value and don't access it.
        if (text.back() != ']' || text.starts_with("pe")) continue;

        cpu.instruction();
        // These low bits pick out the eight conditional branches. No operand tried is 0, so a
        // taken branch can't end just after itself.
        bool branch = (opcode & 0x1f) == 0x10, taken = cpu.r.pc != state.pc + 2;
        if (branch && !taken) continue;
        // A jump doesn't access its target, so the new program counter counts as used too.
        std::string used = cpu.log() + Bench::hex(" %06x", cpu.r.pc);
        EXPECT_NE(used.find(text.substr(15, 6)), used.npos) << text << " but " << used;
      }
    }
  }
}

TEST(Wdc65816Trace, TheConsolesRegistersAreNotRead) {
  Bench cpu;
  for (uint32 address : {0x001fff, 0x805fff, 0x402100}) cpu.place(address, {1, 2, 3});
  // The bytes from $2000 on come back as 0. Below, $5fff does too, but $6000 is read, and so is
  // $2100 in bank $40.
  EXPECT_EQ(cpu.dreadl(0x001fff), 0x000001u);
  EXPECT_EQ(cpu.dreadl(0x805fff), 0x030200u);
  EXPECT_EQ(cpu.dreadl(0x402100), 0x030201u);
}

}  // namespace
}  // namespace Tests
