/*
 * Places instruction words built by the encoding helpers into a uPD96050's program ROM and
 * compares the disassembled text. One powered core serves all the cases, and its program counter
 * stays at 2000 while the addresses vary.
 */
#include <gtest/gtest.h>

#include "tests/processor/upd96050/encoding.hpp"

namespace Tests {
namespace {

TEST(Upd96050Disassembler, ShowsEachPartOfAnInstruction) {
  struct {
    uint address;
    uint32 opcode;
    const char* text;
  } cases[] = {
      {0x0012, 0, "0012  nop     ram,a\n      mov     trb,non"},
      {0x0012, Op{Dec, N, false, From::SGN, To::SOM}, "0012  dec     a\n      mov     sgn,som"},
      {0x3fff, Op{Adc, Idb, true, From::DRNF, To::KLM, DpDec, 10, true, true},
       "3fff  adc     idb,b\n      mov     drnf,klm\n      dpdec\n      ma\n      rpdec\n      ret"},
      {0x0000, ld(0x1234, To::K), "0000  ld      $1234,k"},
      {0x2000, jp(0x000, 0x1abc), "2000  jmpso   $0000"},
      {0x2000, jp(0x140, 0x1abc), "2000  lcall   $1abc"},
      {0x0000, jp(0x101, 0x0abc), "0000  hjmp    $2abc"},
      // A conditional jump leads where it would if run, wherever the core is now.
      {0x0100, jp(0x09c, 0x1abc), "0100  jnovb1  $1abc"},
      {0x1fff, jp(0x0b3, 0x1abc), "1fff  jdplnf  $3abc"},
      {0x2100, jp(0x081, 0x0001), "2100  ??????  $2001"},
  };
  uPD96050 dsp;
  dsp.revision = uPD96050::Revision::uPD96050;
  dsp.power();
  // A half taken from this counter would turn 1abc at address 0100 into 3abc. At 1fff the
  // following word is 2000, so there the upper half is right.
  dsp.regs.pc = 0x2000;
  for (auto [address, opcode, text] : cases) {
    dsp.programROM[address] = opcode;
    EXPECT_STREQ(dsp.disassemble(address).data(), text);
  }
}

}  // namespace
}  // namespace Tests
