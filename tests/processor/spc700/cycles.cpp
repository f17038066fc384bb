/*
 * Checks the timing of SPC700 instructions on a Bench, which records its bus cycles. The first
 * test runs all 256 opcodes and compares lengths and cycle counts with two tables. The second
 * compares the recorded order of reads, writes and idle cycles for one or more opcodes of each
 * mode, with registers and memory chosen so that addresses wrap. The last two cover a wrapping
 * program counter and the halted states, where synchronizing() decides when control comes back.
 */
#include <gtest/gtest.h>

#include "tests/processor/spc700/bench.hpp"

namespace Tests {
namespace {

// clang-format off
// By opcode, as on the data sheet. A conditional branch is counted as not taken.
constexpr const char* Lengths[16] = {
  "1123231223323131", "2123233231221133", "1123231223323132", "2123233231221123",
  "1123231223323132", "2123233231221133", "1123231223323131", "2123233231221121",
  "1123231223323213", "2123233231221111", "1123231223323211", "2123233231221111",
  "1123231223323211", "2123233222221131", "1123231223323111", "2123233222321121",
};

// The counts include the opcode fetch: DIV, 0x9e, has 12, which is the fetch and the eleven cycles
// listed for it below. The halts 0xef and 0xff never finish by themselves; their 3 is the default
// patience of the Bench.
constexpr uint Cycles[256] = {
  2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 4,  6, 8,
  2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 6, 5, 2, 2,  4, 6,
  2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 4,  5, 4,
  2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 6, 5, 2, 2,  3, 8,
  2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 4,  6, 6,
  2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 4, 5, 2, 2,  4, 3,
  2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 4,  5, 5,
  2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2,  3, 6,
  2, 8, 4, 5, 3, 4, 3, 6, 2, 6, 5, 4, 5, 2,  4, 5,
  2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2, 12, 5,
  3, 8, 4, 5, 3, 4, 3, 6, 2, 6, 4, 4, 5, 2,  4, 4,
  2, 8, 4, 5, 4, 5, 5, 6, 5, 5, 5, 5, 2, 2,  3, 4,
  3, 8, 4, 5, 4, 5, 4, 7, 2, 5, 6, 4, 5, 2,  4, 9,
  2, 8, 4, 5, 5, 6, 6, 7, 4, 5, 5, 5, 2, 2,  6, 3,
  2, 8, 4, 5, 3, 4, 3, 6, 2, 4, 5, 3, 4, 3,  4, 3,
  2, 8, 4, 5, 4, 5, 5, 6, 3, 4, 5, 4, 2, 2,  4, 3,
};
// clang-format on

TEST(Spc700Cycles, EveryOpcodeHasItsLengthAndCycleCount) {
  const std::vector<uint> jumps = {0x0f, 0x1f, 0x3f, 0x4f, 0x5f, 0x6f, 0x7f};
  Bench cpu;
  for (uint opcode = 0; opcode < 256; opcode++) {
    SCOPED_TRACE(hex(opcode, 2).data());
    // These opcodes load PC from an address, a vector or the stack, so their length cannot be read
    // from it. BRA, 0x2f, is not among them: with a displacement of 0 it ends at the next opcode.
    bool jump = opcode % 16 == 1 || std::ranges::count(jumps, opcode);

    // Between them these three states fail every condition. A displacement of 0 keeps PC either way.
    size_t fewest = 99;
    for (uint8 fill : {0x00, 0x01, 0xff}) {
      cpu.power();
      // 0x00 fails branches that want a set flag or bit, 0xff those that want a clear one, and
      // 0x01 counts down to zero in the decrementing branches. A equals the byte in memory, so
      // compare-and-branch fails too. The byte is also put at 0x100, because 0xff sets P and moves
      // the direct page there.
      cpu.memory[0x000] = cpu.memory[0x100] = cpu.r.a = cpu.r.y = fill;
      cpu.r.p = fill;
      cpu.run({uint8(opcode), 0, 0});
      fewest = std::min(fewest, cpu.cycles.size());
      EXPECT_TRUE(jump || cpu.r.pc == Bench::Origin + Lengths[opcode / 16][opcode % 16] - '0');
    }
    EXPECT_EQ(fewest, Cycles[opcode]);
  }
}

TEST(Spc700Cycles, EveryModeMakesItsBusCyclesInOrder) {
  // A target of 0 means that PC is not checked, as for instructions that just run on and for "jst
  // 15", whose vector is left at zero.
  struct Case {
    const char* name;
    Bytes code;
    const char* cycles;  // after the opcode fetch
    uint16 target = 0;   // of a jump or a branch
  };

  // The direct page is page 1, which the stack shares; offsets, addresses and S are placed to wrap.
  // clang-format off
  const Case cases[] = {
    {"nop",           {0x00},             "r0401"},
    {"lda #",         {0xe8, 0x12},       "r0401"},
    {"lda dp",        {0xe4, 0x12},       "r0401 r0112"},
    {"lda dp,x",      {0xf4, 0xf0},       "r0401 i0402 r0110"},
    {"ldx dp,y",      {0xf9, 0xf0},       "r0401 i0402 r0120"},
    {"lda abs",       {0xe5, 0x34, 0x12}, "r0401 r0402 r1234"},
    {"lda abs,x",     {0xf5, 0xf0, 0xff}, "r0401 r0402 i0403 r0010"},
    {"lda abs,y",     {0xf6, 0xf0, 0x12}, "r0401 r0402 i0403 r1320"},
    {"lda (x)",       {0xe6},             "r0401 r0120"},
    {"lda (x++)",     {0xbf},             "r0401 r0120 i0401"},
    {"lda (dp,x)",    {0xe7, 0xdf},       "r0401 i0402 r01ff r0100 r12ff"},
    {"lda (dp),y",    {0xf7, 0xff},       "r0401 i0402 r01ff r0100 r132f"},

    {"sta dp",        {0xc4, 0x12},       "r0401 r0112 w0112=0a"},
    {"sty dp",        {0xcb, 0x12},       "r0401 r0112 w0112=30"},
    {"stx dp",        {0xd8, 0x12},       "r0401 r0112 w0112=20"},
    {"sta dp,x",      {0xd4, 0xf0},       "r0401 i0402 r0110 w0110=0a"},
    {"sty dp,x",      {0xdb, 0xf0},       "r0401 i0402 r0110 w0110=30"},
    {"stx dp,y",      {0xd9, 0xf0},       "r0401 i0402 r0120 w0120=20"},
    {"sta abs",       {0xc5, 0x34, 0x12}, "r0401 r0402 r1234 w1234=0a"},
    {"stx abs",       {0xc9, 0x34, 0x12}, "r0401 r0402 r1234 w1234=20"},
    {"sty abs",       {0xcc, 0x34, 0x12}, "r0401 r0402 r1234 w1234=30"},
    {"sta abs,x",     {0xd5, 0xf0, 0xff}, "r0401 r0402 i0403 r0010 w0010=0a"},
    {"sta abs,y",     {0xd6, 0xf0, 0x12}, "r0401 r0402 i0403 r1320 w1320=0a"},
    {"sta (x)",       {0xc6},             "r0401 r0120 w0120=0a"},
    {"sta (x++)",     {0xaf},             "r0401 i0401 w0120=0a"},
    {"sta (dp,x)",    {0xc7, 0xdf},       "r0401 i0402 r01ff r0100 r12ff w12ff=0a"},
    {"sta (dp),y",    {0xd7, 0xff},       "r0401 i0402 r01ff r0100 r132f w132f=0a"},

    {"inc",           {0xbc},             "r0401"},
    {"inc dp",        {0xab, 0x00},       "r0401 r0100 w0100=13"},
    {"inc dp,x",      {0xbb, 0xe0},       "r0401 i0402 r0100 w0100=13"},
    {"inc abs",       {0xac, 0x34, 0x12}, "r0401 r0402 r1234 w1234=01"},

    {"eor dp=dp",     {0x49, 0x00, 0xff}, "r0401 r0100 r0402 r01ff w01ff=ed"},
    {"cmp dp=dp",     {0x69, 0x00, 0xff}, "r0401 r0100 r0402 r01ff i0403"},
    {"str dp=dp",     {0xfa, 0x00, 0xff}, "r0401 r0100 r0402 w01ff=12"},
    {"eor dp=#",      {0x58, 0x0f, 0xff}, "r0401 r0402 r01ff w01ff=f0"},
    {"cmp dp=#",      {0x78, 0x0f, 0xff}, "r0401 r0402 r01ff i0403"},
    {"str dp=#",      {0x8f, 0x0f, 0xff}, "r0401 r0402 r01ff w01ff=0f"},
    {"eor (x)=(y)",   {0x59},             "r0401 r0130 r0120 w0120=00"},
    {"cmp (x)=(y)",   {0x79},             "r0401 r0130 r0120 i0401"},

    {"ldw",           {0xba, 0xff},       "r0401 r01ff i0402 r0100"},
    {"cpw",           {0x5a, 0xff},       "r0401 r01ff r0100"},
    {"stw",           {0xda, 0xff},       "r0401 r01ff w01ff=0a w0100=30"},
    {"inw",           {0x3a, 0xff},       "r0401 r01ff w01ff=00 r0100 w0100=13"},
    {"dew",           {0x1a, 0xfe},       "r0401 r01fe w01fe=ff r01ff w01ff=fe"},

    {"set",           {0xe2, 0x00},       "r0401 r0100 w0100=92"},
    {"clr",           {0x32, 0x00},       "r0401 r0100 w0100=10"},
    {"orc",           {0x0a, 0x34, 0xf2}, "r0401 r0402 r1234 i0403"},
    {"ldc",           {0xaa, 0x34, 0xf2}, "r0401 r0402 r1234"},
    {"stc",           {0xca, 0xff, 0x61}, "r0401 r0402 r01ff i0403 w01ff=f7"},
    {"not",           {0xea, 0x34, 0xf2}, "r0401 r0402 r1234 w1234=80"},
    {"tsb",           {0x0e, 0x00, 0x01}, "r0401 r0402 r0100 r0100 w0100=1a"},
    {"trb",           {0x4e, 0x00, 0x01}, "r0401 r0402 r0100 r0100 w0100=10"},

    {"bra",           {0x2f, 0x80},       "r0401 i0402 i0402",              0x0382},
    {"bbs",           {0x23, 0x00, 0x7f}, "r0401 r0100 i0402 r0402 i0403 i0403",        0x0482},
    {"bbc",           {0x33, 0x00, 0x7f}, "r0401 r0100 i0402 r0402",                    0x0403},
    {"bne dp",        {0x2e, 0x00, 0xfd}, "r0401 r0100 i0402 r0402 i0403 i0403",        0x0400},
    {"bne dp,x",      {0xde, 0xe0, 0x01}, "r0401 i0402 r0100 i0402 r0402 i0403 i0403",  0x0404},
    {"bne --dp",      {0x6e, 0x00, 0x01}, "r0401 r0100 w0100=11 r0402 i0403 i0403",     0x0404},
    {"bne --y",       {0xfe, 0x01},       "r0401 i0401 r0401 i0402 i0402",              0x0403},

    {"jmp abs",       {0x5f, 0x34, 0x12}, "r0401 r0402",                                    0x1234},
    {"jmp (abs,x)",   {0x1f, 0xdf, 0xff}, "r0401 r0402 i0403 rffff r0000",                          0x5600},
    {"jsr",           {0x3f, 0x34, 0x12}, "r0401 r0402 i0100 w0100=04 w01ff=03 i01fe i01fe",       0x1234},
    {"jsp",           {0x4f, 0x34},       "r0401 i0100 w0100=04 w01ff=02 i01fe",                    0xff34},
    {"jst 0",         {0x01},             "r0401 i0100 w0100=04 w01ff=01 i01fe rffde rffdf",        0x7800},
    {"jst 15",        {0xf1},             "r0401 i0100 w0100=04 w01ff=01 i01fe rffc0 rffc1"},
    {"brk",           {0x0f},             "r0401 w0100=04 w01ff=01 w01fe=24 i01fd rffde rffdf",    0x7800},
    {"rts",           {0x6f},             "r0401 i0100 r0101 r0102",                                0x2211},
    {"rti",           {0x7f},             "r0401 i0100 r0101 r0102 r0103",                          0x3322},

    {"php",           {0x0d},             "r0401 w0100=24 i01ff"},
    {"pha",           {0x2d},             "r0401 w0100=0a i01ff"},
    {"phx",           {0x4d},             "r0401 w0100=20 i01ff"},
    {"phy",           {0x6d},             "r0401 w0100=30 i01ff"},
    {"pla",           {0xae},             "r0401 i0100 r0101"},
    {"plp",           {0x8e},             "r0401 i0100 r0101"},
    {"tax",           {0x5d},             "r0401"},
    {"sec",           {0x80},             "r0401"},
    {"sei",           {0xa0},             "r0401 i0401"},
    {"cmc",           {0xed},             "r0401 i0401"},
    {"clv",           {0xe0},             "r0401"},
    {"daa",           {0xdf},             "r0401 i0401"},
    {"das",           {0xbe},             "r0401 i0401"},
    {"xcn",           {0x9f},             "r0401 i0401 i0401 i0401"},
    {"mul",           {0xcf},             "r0401 i0401 i0401 i0401 i0401 i0401 i0401 i0401"},
    {"div",           {0x9e},             "r0401 i0401 i0401 i0401 i0401 i0401 i0401 i0401 i0401 i0401 i0401"},
  };
  // clang-format on

  for (const Case& test : cases) {
    Bench cpu;
    cpu.r = {.a = 0x0a, .y = 0x30, .x = 0x20, .s = 0x00, .p = {.i = true, .p = true}};
    // The first byte is the direct page operand, the others are what the stack returns. A pull
    // raises S first, so RTS reads 0x11 and 0x22 for 0x2211, while RTI takes 0x11 as status and
    // returns to 0x3322.
    std::ranges::copy(std::array{0x12, 0x11, 0x22, 0x33}, &cpu.memory[0x0100]);
    // The low half of a word or pointer that wraps to 0x0100: together they read 0x12ff, and INW
    // turns 0xff into 0x00 and carries to make 0x13.
    cpu.memory[0x01ff] = 0xff;
    // The high byte for JMP (abs,X): 0xffdf + 0x20 is 0xffff, so the pointer's second byte wraps
    // to 0x0000 and the target is 0x5600.
    cpu.memory[0x0000] = 0x56;
    // The high byte of the vector at 0xffde, which BRK and "jst 0" share, giving 0x7800.
    cpu.memory[0xffdf] = 0x78;
    cpu.run(test.code);
    EXPECT_EQ(cpu.trace(), std::string("r0400 ") + test.cycles) << test.name;
    // Displacements count from the next instruction: BRA ends at 0x0402, and 0x80 is -128, so it
    // lands at 0x0382. BBS ends at 0x0403, and 0x7f takes it to 0x0482.
    EXPECT_TRUE(!test.target || cpu.r.pc == test.target) << test.name;
  }
}

TEST(Spc700Cycles, TheProgramCounterWraps) {
  Bench cpu;
  // run() stores the code with a wrapping address too, so the operand 0x12 lies at 0x0000.
  cpu.run({0xe8, 0x12}, 0xffff);
  EXPECT_EQ(cpu.trace(), "rffff r0000");
  EXPECT_EQ(cpu.r.pc, 0x0001);
}

TEST(Spc700Cycles, AHaltedCoreReturnsForASafePointAndStaysHalted) {
  Bench cpu;
  // Five cycles are the opcode fetch and two rounds of a read and an idle cycle, after which
  // synchronizing() is true.
  cpu.patience = 5;
  cpu.run({0xef});
  EXPECT_EQ(cpu.trace(), "r0400 r0401 i0401 r0401 i0401");
  // run() has not cleared the record, so synchronizing() is true from the start. The core must
  // come back without adding a cycle and still be waiting.
  cpu.instructionWait();
  EXPECT_EQ(cpu.cycles.size(), 5u);
  EXPECT_TRUE(cpu.r.wait && !cpu.r.stop);

  // Ends the first halt, so that wait must be clear when the other kind is tested.
  cpu.power();
  cpu.run({0xff});
  EXPECT_EQ(cpu.trace(), "r0400 r0401 i0401 r0401 i0401");
  EXPECT_TRUE(cpu.r.stop && !cpu.r.wait);
}

}  // namespace
}  // namespace Tests
