/*
 * Checks the text that the ARM core gives for instructions and registers. The first test places
 * each assembled row in memory and disassembles it without running it; the others look at the
 * core's own state after some steps or a change of mode.
 */
#include "tests/processor/arm7tdmi/board.hpp"

namespace Tests {
namespace {

TEST(Arm7tdmiDisassembler, DescribesWhatAnAssemblerEncoded) {
  Board arm;
  for (const Case& row : cases("disassembly")) {
    arm.place(Case::Address, row.code);
    EXPECT_EQ(arm.disassemble(Case::Address, row.thumb).data(), "00001000  " + row.first) << row.source;
  }
}

TEST(Arm7tdmiDisassembler, ShowsTheExecutingInstructionByDefault) {
  Board arm;
  arm.place(0, armProgram("fetches"));
  // Four ARM instructions at 0 to c come first, then Thumb ones at 10 and 12, so the sixth step
  // ends with 12 as the executing address.
  arm.run(6);
  EXPECT_STREQ(arm.disassemble().data(), "00000012  mul r0,r0");
}

TEST(Arm7tdmiDisassembler, ShowsTheRegistersOfTheCurrentModeAndItsSpsrIfItHasOne) {
  Board arm;
  arm.assign(13, 0xabc);
  arm.cpsr().z = true;
  EXPECT_TRUE(arm.disassembleRegisters().match(
      "r0:00000000 r1:* r12:00000000 sp:00000abc lr:00000000 pc:00000000 cpsr:nZcv/IFt/13 spsr:nzcv/iFt/00"));
  // 05 is not the number of a mode with a bank of its own. So sp no longer shows the supervisor's
  // abc, and the pattern ends without an spsr.
  arm.registers.setMode(0x05);
  EXPECT_TRUE(arm.disassembleRegisters().match("* sp:00000000 * cpsr:nZcv/IFt/05"));
}

}  // namespace
}  // namespace Tests
