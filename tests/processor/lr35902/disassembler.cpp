/*
 * Checks the text the disassembler makes from bytes placed in a Core's memory. One test compares
 * the bare text of single opcodes, the other a whole trace line with address and registers. No
 * instruction runs: the bytes are placed, then the text is asked for.
 */
#include <gtest/gtest.h>

#include "tests/processor/lr35902/core.hpp"

namespace Tests {
namespace {

TEST(Lr35902Disassembler, ShowsEachKindOfOperand) {
  const std::pair<uint, const char*> cases[] = {{0x00, "nop"},
                                                {0x08, "ld   ($12fe),sp"},
                                                {0x18, "jr   $ffff"},
                                                {0x36, "ld   (hl),$fe"},
                                                {0x70, "ld   (hl),b"},
                                                {0x76, "halt"},
                                                {0x86, "add  a,(hl)"},
                                                {0xbf, "cp   a,a"},
                                                {0xcb, "set  7,(hl)"},
                                                {0xd3, "xx"},
                                                {0xe0, "ldh  ($fffe),a"},
                                                {0xe2, "ldh  ($ff00+c),a"},
                                                {0xe8, "add  sp,$fffe"},
                                                {0xf6, "or  a,$fe"},
                                                {0xff, "rst  $0038"}};
  Core core;
  for (auto [opcode, text] : cases) {
    // The opcode fills the last address, so 0xfe and 0x12 wrap to 0x0000 and 0x0001. For 0x18 the
    // displacement 0xfe is -2, and 0xffff + 2 - 2 gives $ffff again.
    core.place(0xffff, {opcode, 0xfe, 0x12});
    EXPECT_STREQ(core.disassembleOpcode(0xffff).data(), text);
  }
}

TEST(Lr35902Disassembler, TheTraceLineHasFixedColumnsAndTakesNoTime) {
  Core core;
  core.r.AF = 0x01b0;
  core.r.SP = 0xfffe;
  core.place(0x150, {0xcb, 0x37});
  EXPECT_STREQ(core.disassemble(0x150).data(),
               "0150  swap a             AF:01b0 BC:0000 DE:0000 HL:0000 SP:fffe");
  // An empty string means the bytes were fetched without read(), which would have noted an R.
  EXPECT_EQ(core.cycles, "");
}

}  // namespace
}  // namespace Tests
