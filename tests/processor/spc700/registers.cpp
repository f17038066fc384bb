/*
 * Runs short SPC700 programs on the bench and compares the registers, flags, memory and program
 * counter that they leave. The register table gets a fresh core per row, while the bit and branch
 * tests reuse one core and set the flag or memory bit before a run. The last test restores a saved
 * state, takes it again and then powers the core. A run starts at 0400, as the expected counters
 * show.
 */
#include <gtest/gtest.h>

#include "tests/processor/spc700/bench.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

// Several rows pin an edge. bne --y counts Y down to 0 and leaves Z clear. mul takes its flags
// from Y, so 40 times 2 gives A 80 yet sets Z. trb compares 01 with 80 for N and keeps C. brk
// pushes three bytes, which takes S from 4 to 1.
TEST(Spc700Registers, EachInstructionChangesItsOwnRegistersAndFlags) {
  struct Case {
    const char* name;
    Bytes code;
    std::array<uint8, 5> before, after;  // A, X, Y, S, PSW
  };

  // Memory holds 80 at 0010, and C3 on top of the stack.
  // clang-format off
  const Case cases[] = {
    {"ldx #",      {0xcd, 0x00},       {1, 2, 3, 4, N},         {1, 0, 3, 4, Z}},
    {"ldx dp",     {0xf8, 0x10},       {1, 2, 3, 4, Z},         {1, 0x80, 3, 4, N}},
    {"ldx dp,y",   {0xf9, 0x0d},       {1, 2, 3, 4, Z},         {1, 0x80, 3, 4, N}},
    {"ldx abs",    {0xe9, 0x10, 0x00}, {1, 2, 3, 4, Z},         {1, 0x80, 3, 4, N}},
    {"ldy #",      {0x8d, 0x00},       {1, 2, 3, 4, N},         {1, 2, 0, 4, Z}},
    {"ldy dp",     {0xeb, 0x10},       {1, 2, 3, 4, Z},         {1, 2, 0x80, 4, N}},
    {"ldy dp,x",   {0xfb, 0x0e},       {1, 2, 3, 4, Z},         {1, 2, 0x80, 4, N}},
    {"ldy abs",    {0xec, 0x10, 0x00}, {1, 2, 3, 4, Z},         {1, 2, 0x80, 4, N}},
    {"cpx #",      {0xc8, 0x80},       {1, 0x80, 3, 4, 0},      {1, 0x80, 3, 4, Z | C}},
    {"cpx dp",     {0x3e, 0x10},       {1, 0x80, 3, 4, 0},      {1, 0x80, 3, 4, Z | C}},
    {"cpx abs",    {0x1e, 0x10, 0x00}, {1, 0x80, 3, 4, 0},      {1, 0x80, 3, 4, Z | C}},
    {"cpy #",      {0xad, 0x80},       {1, 2, 0x80, 4, 0},      {1, 2, 0x80, 4, Z | C}},
    {"cpy dp",     {0x7e, 0x10},       {1, 2, 0x80, 4, 0},      {1, 2, 0x80, 4, Z | C}},
    {"cpy abs",    {0x5e, 0x10, 0x00}, {1, 2, 0x80, 4, 0},      {1, 2, 0x80, 4, Z | C}},
    {"lda (x++)",  {0xbf},             {1, 0xff, 3, 4, N},      {0, 0, 3, 4, Z}},
    {"sta (x++)",  {0xaf},             {1, 0xff, 3, 4, N},      {1, 0, 3, 4, N}},
    {"inx",        {0x3d},             {1, 0xff, 3, 4, 0},      {1, 0, 3, 4, Z}},
    {"dex",        {0x1d},             {1, 0, 3, 4, 0},         {1, 0xff, 3, 4, N}},
    {"iny",        {0xfc},             {1, 2, 0xff, 4, 0},      {1, 2, 0, 4, Z}},
    {"dey",        {0xdc},             {1, 2, 0, 4, 0},         {1, 2, 0xff, 4, N}},
    {"bne --y",    {0xfe, 0x00},       {1, 2, 1, 4, 0},         {1, 2, 0, 4, 0}},
    {"tax",        {0x5d},             {1, 2, 3, 4, Z},         {1, 1, 3, 4, 0}},
    {"txa",        {0x7d},             {1, 2, 3, 4, Z},         {2, 2, 3, 4, 0}},
    {"tay",        {0xfd},             {1, 2, 3, 4, Z},         {1, 2, 1, 4, 0}},
    {"tya",        {0xdd},             {1, 2, 3, 4, Z},         {3, 2, 3, 4, 0}},
    {"tsx",        {0x9d},             {1, 2, 3, 4, Z},         {1, 4, 3, 4, 0}},
    {"txs",        {0xbd},             {1, 2, 3, 4, Z},         {1, 2, 3, 2, Z}},
    {"pla",        {0xae},             {1, 2, 3, 0xff, Z},      {0xc3, 2, 3, 0, Z}},
    {"plx",        {0xce},             {1, 2, 3, 0xff, Z},      {1, 0xc3, 3, 0, Z}},
    {"ply",        {0xee},             {1, 2, 3, 0xff, Z},      {1, 2, 0xc3, 0, Z}},
    {"plp",        {0x8e},             {1, 2, 3, 0xff, 0x3c},   {1, 2, 3, 0, 0xc3}},
    {"rti",        {0x7f},             {1, 2, 3, 0xff, 0x3c},   {1, 2, 3, 2, 0xc3}},
    {"brk",        {0x0f},             {1, 2, 3, 4, I},         {1, 2, 3, 1, B}},
    {"clc",        {0x60},             {1, 2, 3, 4, 0xff},      {1, 2, 3, 4, 0xff ^ C}},
    {"clp",        {0x20},             {1, 2, 3, 4, 0xff},      {1, 2, 3, 4, 0xff ^ P}},
    {"cli",        {0xc0},             {1, 2, 3, 4, 0xff},      {1, 2, 3, 4, 0xff ^ I}},
    {"clv",        {0xe0},             {1, 2, 3, 4, 0xff},      {1, 2, 3, 4, 0xff ^ V ^ H}},
    {"cmc",        {0xed},             {1, 2, 3, 4, 0xff},      {1, 2, 3, 4, 0xff ^ C}},
    {"sec",        {0x80},             {1, 2, 3, 4, 0},         {1, 2, 3, 4, C}},
    {"sep",        {0x40},             {1, 2, 3, 4, 0},         {1, 2, 3, 4, P}},
    {"sei",        {0xa0},             {1, 2, 3, 4, 0},         {1, 2, 3, 4, I}},
    {"tsb equal",  {0x0e, 0x10, 0x00}, {0x80, 2, 3, 4, 0},      {0x80, 2, 3, 4, Z}},
    {"trb less",   {0x4e, 0x10, 0x00}, {1, 2, 3, 4, C},         {1, 2, 3, 4, N | C}},
    {"xcn",        {0x9f},             {0x18, 2, 3, 4, 0},      {0x81, 2, 3, 4, N}},
    {"mul",        {0xcf},             {0xff, 2, 0xff, 4, 0},   {0x01, 2, 0xfe, 4, N}},
    {"mul tests Y",{0xcf},             {0x40, 2, 2, 4, 0},      {0x80, 2, 0, 4, Z}},
    {"div by 0",   {0x9e},             {0x34, 0, 0x12, 4, C},   {0xed, 0, 0x34, 4, N | V | H | C}},
    {"daa",        {0xdf},             {0x9a, 2, 3, 4, 0},      {0, 2, 3, 4, Z | C}},
    {"das",        {0xbe},             {0, 2, 3, 4, 0},         {0x9a, 2, 3, 4, N}},
  };
  // clang-format on

  for (const Case& test : cases) {
    Bench cpu;
    auto& r = cpu.r;
    // The names must follow the declaration order of the fields, so Y stands before X although the
    // table lists X first. The flags come from their packed byte afterwards.
    r = {.a = test.before[0], .y = test.before[2], .x = test.before[1], .s = test.before[3], .p = {}};
    r.p = test.before[4];
    // The indexed rows reach this byte too: 0d plus Y of 3, and 0e plus X of 2.
    cpu.memory[0x0010] = 0x80;
    // A pull raises S before it reads, so S at ff wraps to 00 and finds this byte at 0100.
    cpu.memory[0x0100] = 0xc3;
    cpu.run(test.code);
    EXPECT_EQ((std::array<uint8, 5>{r.a, r.x, r.y, r.s, r.p}), test.after) << test.name;
  }
}

TEST(Spc700Registers, BitInstructionsFollowTheirTruthTables) {
  // The new carry for carry and bit = 00, 01, 10 and 11.
  const std::pair<uint8, std::string> logic[] = {{0x0a, "0111"}, {0x2a, "1011"}, {0x4a, "0001"},
                                                 {0x6a, "0010"}, {0x8a, "0110"}, {0xaa, "0101"}};
  Bench cpu;
  for (uint index = 0; index < 8; index++) {
    // The bit number sits in the top three bits, both of the operand's high byte and of the set,
    // clear and branch opcodes. Bit 3 gives row 60, hence opcode 62 to set it.
    uint8 mask = 1 << index, row = index << 5;
    for (auto& [opcode, table] : logic) {
      // Bit 1 of inputs is the carry and bit 0 the memory bit. Inputs 2 thus picks the third
      // character, which is 1 for opcode 6a: carry and not bit.
      for (uint inputs = 0; inputs < 4; inputs++) {
        cpu.r.p.c = inputs & 2;
        // The other seven bits hold the opposite value, so a test of the wrong bit shows up.
        cpu.memory[0x10] = inputs & 1 ? mask : ~mask;
        cpu.run({opcode, 0x10, row});
        EXPECT_EQ(cpu.r.p.c, table[inputs] == '1') << +opcode << " " << index;
      }
    }

    for (bool level : {false, true}) {
      cpu.memory[0x10] = level ? 0x00 : 0xff;
      cpu.run({uint8(row + (level ? 0x02 : 0x12)), 0x10});
      EXPECT_EQ(cpu.memory[0x10], uint8(level ? mask : ~mask));
      cpu.run({uint8(row + 0x03), 0x10, 0x01});
      // An offset of 1 separates taken, 0404, from not taken, 0403.
      EXPECT_EQ(cpu.r.pc, 0x0403 + level);
      cpu.run({uint8(row + 0x13), 0x10, 0x01});
      EXPECT_EQ(cpu.r.pc, 0x0403 + !level);
    }
  }
}

TEST(Spc700Registers, EachBranchTestsItsOwnFlag) {
  Bench cpu;
  uint8 ifClear = 0x10;
  for (uint8 mask : {N, V, C, Z}) {
    for (bool level : {false, true}) {
      // With the flag clear the rest are set, so a branch on another flag goes the wrong way.
      cpu.r.p = level ? mask : ~mask;
      cpu.run({ifClear, 0x01});
      EXPECT_EQ(cpu.r.pc, 0x0402 + !level) << +ifClear;
      cpu.run({uint8(ifClear + 0x20), 0x01});
      EXPECT_EQ(cpu.r.pc, 0x0402 + level) << +ifClear;
    }
    // Opcodes step by 40 in the order N, V, C, Z: 10, 50, 90 and d0, with the opposite branch 20
    // higher.
    ifClear += 0x40;
  }
}

TEST(Spc700Registers, TheStateIsSixteenBytesAndPowerResetsIt) {
  Bytes state = {0x34, 0x12, 0x0a, 0x0b, 0x0c, 0x0d, 0x80, 0, 1, 1, 0, 0, 1, 0, 0, 1};
  Bench cpu;
  restore(cpu, state);
  EXPECT_EQ(cpu.r.pc, 0x1234);
  EXPECT_EQ(cpu.r.ya(), 0x0b0a);
  EXPECT_EQ(cpu.r.x, 0x0c);
  EXPECT_EQ(uint8(cpu.r.p), C | I | H | V);
  EXPECT_TRUE(cpu.r.stop);
  // A flag loads as true from the nonzero 80 and is saved back as 1.
  state[6] = 1;
  EXPECT_EQ(stateOf(cpu), state);

  cpu.power();
  // After power S is ef and Z is set, and the rest of the sixteen bytes are 0.
  EXPECT_EQ(stateOf(cpu), (Bytes{0, 0, 0, 0, 0, 0xef, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace Tests
