/*
 * Compares the text for GSU opcodes with what the assembler was given, and checks how an operand
 * word is fetched at the end of a bank.
 */
#include "tests/processor/gsu/bench.hpp"

namespace Tests {
namespace {

TEST(GsuDisassembler, DescribesWhatAnAssemblerEncoded) {
  for (Case row : cases(Disassembly)) {
    Bench gsu{row.code};
    // A leading ALT prefix is executed first, so that the opcode after it is shown with its
    // altered meaning.
    if (row.code.size() > 1 && row.code[0] >= 0x3d && row.code[0] <= 0x3f) gsu.execute();
    char text[21];
    gsu.disassembleOpcode(text);
    // The buffer holds 20 characters and the final zero, so the expected text is padded with
    // spaces to match.
    row.after.resize(20, ' ');
    EXPECT_EQ(text, row.after);
  }
}

TEST(GsuDisassembler, AWordAtTheEndOfABankWrapsWithinIt) {
  Bench gsu{{0xf3}};
  gsu.pbr = 2;
  gsu.r[15] = 0xffff;
  gsu.code[0xffff] = 0x34;
  gsu.code[0x0000] = 0x12;
  char text[32] = "> ";
  gsu.disassembleALT0(text);
  EXPECT_STREQ(text, "> iwt r3,#$1234");
  EXPECT_STREQ(gsu.log.data(), " bus:20000 bus:2ffff");
}

}  // namespace
}  // namespace Tests
