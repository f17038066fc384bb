/*
 * Checks the text that the SPC700 bench disassembles from bytes placed in its memory. One test
 * compares a whole trace line with its registers, the other cuts out the instruction column to
 * follow operands that wrap.
 */
#include <gtest/gtest.h>

#include "tests/processor/spc700/bench.hpp"

namespace Tests {
namespace {

TEST(Spc700Trace, ALineShowsTheInstructionAndRegistersWithoutABusCycle) {
  Bench cpu;
  cpu.memory[0xffc0] = 0xcd;
  cpu.memory[0xffc1] = 0xef;
  cpu.r.setYA(0x12ab);
  cpu.r.x = 0x05;
  cpu.r.p = N | P | Z;
  EXPECT_STREQ(cpu.disassemble(0xffc0, false).data(),
               "..ffc0 ldx #$ef               YA:12ab A:ab X:05 Y:12 S:ef NvPbhiZc");
  EXPECT_TRUE(cpu.cycles.empty());
}

TEST(Spc700Trace, OperandFieldsWrapAsExecutionDoes) {
  struct Case {
    uint16 address;
    Bytes code;
    bool page;
    const char* text;
  };

  const Case cases[] = {
      {0xffff, {0xe5, 0x34, 0x12}, false, "lda $1234"},
      {0xfffe, {0x10, 0x10}, false, "bpl $0010"},
      {0x0000, {0x2f, 0x80}, false, "bra $ff82"},
      {0x0400, {0x04, 0xf2}, true, "ora $1f2"},
      {0x0400, {0xfa, 0x01, 0x02}, false, "str $002=$001"},
      {0x0400, {0x78, 0xcc, 0xf4}, true, "cmp $1f4=#$cc"},
      {0x0400, {0xe3, 0x10, 0xfd}, false, "bbs $010:7=$0400"},
      {0x0400, {0x2a, 0x34, 0xe5}, false, "orc !$0534:7"},
      {0x0400, {0x4f, 0x08}, false, "jsp $ff08"},
  };
  for (Case test : cases) {
    Bench cpu;
    // The cast wraps the address, so code that starts at ffff has its operands at 0000 and 0001.
    for (uint index = 0; index < test.code.size(); index++)
      cpu.memory[uint16(test.address + index)] = test.code[index];
    // Seven characters of address come first, and the next 23 hold the padded instruction.
    EXPECT_STREQ(slice(cpu.disassemble(test.address, test.page), 7, 23).strip().data(), test.text);
  }
}

}  // namespace
}  // namespace Tests
