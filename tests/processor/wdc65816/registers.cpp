/*
 * Checks what 65816 instructions leave in the registers, whatever cycles they take. In the tables,
 * check() runs one instruction and compares the whole state, so a register or flag that changes
 * without being named in the case fails too. Branches, block moves and arithmetic have loops of
 * their own, and the arithmetic test works out its expected results from plain numbers. The last
 * tests cover power-on and the byte layout of a saved state.
 */
#include "tests/processor/wdc65816/bench.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

struct Case {
  const char* name;
  State before;
  Bytes program;
  State after;  // but for the program counter
  // Placed just above the stack pointer, where a pull finds them. Some cases read them as direct
  // page data instead: a direct page of $0100 and the operand $f1 give $01f1, one above the
  // default stack pointer.
  Bytes stack = {};
};

void check(const std::vector<Case>& cases) {
  // A copy, because the expected program counter is filled in below.
  for (auto test : cases) {
    Bench cpu(test.before, test.program);
    cpu.place(test.before.s + 1, test.stack);
    cpu.instruction();
    // This holds for instructions that run straight on inside their bank, so a jump or a taken
    // branch doesn't fit these tables.
    test.after.pc = test.before.pc + test.program.size();
    EXPECT_EQ(cpu.state(), test.after) << test.name;
  }
}

// clang-format off
TEST(Wdc65816Registers, LogicShiftsAndComparisons) {
  // Flags follow the width of the operation: $0080 leaves N clear in a 16-bit LDX, but $80 sets it
  // in an 8-bit LDY. With an 8-bit accumulator the high byte stays, so ORA turns $1201 into $1281.
  // BIT # changes Z alone, and its operand $c0 sets neither N nor V, while BIT from memory copies
  // the top two bits, so $41 sets V.
  check({
    {"ora",      {.p = M8, .a = 0x1201},         {0x09, 0x80},       {.p = M8 | N, .a = 0x1281}},
    {"and",      {.p = M8, .a = 0x12f0},         {0x29, 0x0f},       {.p = M8 | Z, .a = 0x1200}},
    {"eor",      {.a = 0x00ff},                  {0x49, 0x0f, 0x80}, {.p = N, .a = 0x80f0}},
    {"lda",      {.p = M8, .a = 0x8055},         {0xa9, 0x00},       {.p = M8 | Z, .a = 0x8000}},
    {"ldx",      {.p = M8},                      {0xa2, 0x80, 0x00}, {.p = M8, .x = 0x80}},
    {"ldy",      {.p = X8},                      {0xa0, 0x80},       {.p = X8 | N, .y = 0x80}},
    {"cmp",      {.p = M8 | C, .a = 0xff10},     {0xc9, 0x20},       {.p = M8 | N, .a = 0xff10}},
    {"cpx",      {.x = 0x1234},                  {0xe0, 0x34, 0x12}, {.p = C | Z, .x = 0x1234}},
    {"cpy",      {.y = 0xffff},                  {0xc0, 0x01, 0x00}, {.p = C | N, .y = 0xffff}},
    {"bit #",    {.p = M8, .a = 0xff01},         {0x89, 0xc0},       {.p = M8 | Z, .a = 0xff01}},
    {"bit 8",    {.p = M8, .a = 1, .d = 0x100},  {0x24, 0xf1},       {.p = M8 | V, .a = 1, .d = 0x100}, {0x41}},
    {"bit 16",   {.p = V, .d = 0x100},           {0x24, 0xf1},       {.p = N | Z, .d = 0x100}, {0x40, 0x80}},
    {"tsb",      {.a = 1},                       {0x04, 0x00},       {.p = Z, .a = 1}},
    {"trb",      {.p = Z, .a = 1, .d = 0x100},   {0x14, 0xf1},       {.a = 1, .d = 0x100}, {0x01, 0xc0}},
    {"asl",      {.p = M8 | C, .a = 0x12c0},     {0x0a},             {.p = M8 | C | N, .a = 0x1280}},
    {"lsr",      {.p = M8 | N, .a = 0xff01},     {0x4a},             {.p = M8 | C | Z, .a = 0xff00}},
    {"rol",      {.a = 0x8000},                  {0x2a},             {.p = C | Z}},
    {"rol in",   {.p = C, .a = 0x4080},          {0x2a},             {.p = N, .a = 0x8101}},
    {"ror 8",    {.p = M8 | C, .a = 0x0001},     {0x6a},             {.p = M8 | C | N, .a = 0x0080}},
    {"ror 16",   {.p = C, .a = 0x0100},          {0x6a},             {.p = N, .a = 0x8080}},
    {"inc",      {.p = M8, .a = 0x12ff},         {0x1a},             {.p = M8 | Z, .a = 0x1200}},
    {"dec",      {},                             {0x3a},             {.p = N, .a = 0xffff}},
    {"inx",      {.p = X8, .x = 0xff},           {0xe8},             {.p = X8 | Z}},
    {"iny",      {.p = M8, .y = 0xff},           {0xc8},             {.p = M8, .y = 0x100}},
    {"dex",      {.p = M8},                      {0xca},             {.p = M8 | N, .x = 0xffff}},
    {"dey",      {.p = X8},                      {0x88},             {.p = X8 | N, .y = 0xff}},
    // Digits above 9 go through the same corrections as valid ones.
    {"adc 0f",   {.e = true, .p = D, .a = 0x0f},     {0x69, 0x01},   {.e = true, .p = D, .a = 0x16}},
    {"adc ff",   {.e = true, .p = D | C, .a = 0xff}, {0x69, 0xff},   {.e = true, .p = D | C, .a = 0x55}},
    {"sbc 0f",   {.e = true, .p = D | C, .a = 0x20}, {0xe9, 0x0f},   {.e = true, .p = D | C, .a = 0x1b}},
  });
}

TEST(Wdc65816Registers, TransfersTakeTheWidthOfTheirDestination) {
  // An 8-bit accumulator keeps its high byte, so TXA turns $1100 into $1180, but a 16-bit one
  // takes all of Y and TYA leaves $0080. TCD and TDC move 16 bits even in emulation mode. TCS and
  // TXS leave the flags alone, and in emulation mode they replace just the stack pointer's low
  // byte: $8000 gives $0100. XBA sets its flags from the new low byte.
  check({
    {"txa",   {.p = M8, .a = 0x1100, .x = 0x2280}, {0x8a}, {.p = M8 | N, .a = 0x1180, .x = 0x2280}},
    {"tya",   {.p = X8, .a = 0x1100, .y = 0x80},   {0x98}, {.p = X8, .a = 0x80, .y = 0x80}},
    {"tax",   {.p = X8, .a = 0x1100, .x = 1},      {0xaa}, {.p = X8 | Z, .a = 0x1100}},
    {"tay",   {.p = M8, .a = 0x8100},              {0xa8}, {.p = M8 | N, .a = 0x8100, .y = 0x8100}},
    {"txy",   {.x = 0x1234},                       {0x9b}, {.x = 0x1234, .y = 0x1234}},
    {"tyx",   {.y = 0x1234},                       {0xbb}, {.x = 0x1234, .y = 0x1234}},
    {"tsx",   {.e = true},                         {0xba}, {.e = true, .p = N, .x = 0xf0}},
    {"tsc",   {.e = true},                         {0x3b}, {.e = true, .a = 0x1f0}},
    {"tcd",   {.e = true, .a = 0x8000},            {0x5b}, {.e = true, .p = N, .a = 0x8000, .d = 0x8000}},
    {"tdc",   {.e = true, .a = 0x8000},            {0x7b}, {.e = true, .p = Z}},
    {"tcs",   {.p = M8, .a = 0x8000},              {0x1b}, {.p = M8, .a = 0x8000, .s = 0x8000}},
    {"tcs e", {.e = true, .a = 0x8000},            {0x1b}, {.e = true, .a = 0x8000, .s = 0x100}},
    {"txs",   {.p = X8, .x = 0x80},                {0x9a}, {.p = X8, .x = 0x80, .s = 0x80}},
    {"txs e", {.e = true, .x = 0x80},              {0x9a}, {.e = true, .x = 0x80, .s = 0x180}},
    {"xba",   {.p = M8 | N, .a = 0x00ff},          {0xeb}, {.p = M8 | Z, .a = 0xff00}},
    {"pla",   {.p = M8, .a = 0x1234},              {0x68}, {.p = M8 | Z, .a = 0x1200, .s = 0x1f1}},
    {"plx",   {.p = M8},                           {0xfa}, {.p = M8 | N, .x = 0x8001, .s = 0x1f2}, {1, 0x80}},
    {"ply",   {.p = X8},                           {0x7a}, {.p = X8, .y = 1, .s = 0x1f1}, {1, 0x80}},
    {"pld",   {.e = true, .s = 0x1ff},             {0x2b}, {.e = true, .p = N, .s = 0x101, .d = 0x8001}, {1, 0x80}},
    {"plb",   {},                                  {0xab}, {.p = N, .s = 0x1f1, .b = 0x80}, {0x80}},
  });
}

TEST(Wdc65816Registers, StatusChangesKeepTheWidthsConsistent) {
  // Making the index registers 8 bits wide clears their high bytes, while the accumulator keeps
  // its own. XCE exchanges the carry with the emulation flag, so entering emulation mode from
  // native mode leaves C clear and leaving it sets C, with both widths still at 8 bits. In
  // emulation mode REP and PLP can't widen the registers.
  check({
    {"sep",    {.a = 0x1234, .x = 0x1234, .y = 0x5678}, {0xe2, 0x30}, {.p = M8 | X8, .a = 0x1234, .x = 0x34, .y = 0x78}},
    {"rep",    {.p = 0xff},                             {0xc2, 0x31}, {.p = 0xce}},
    {"rep e",  {.e = true, .p = C},                     {0xc2, 0xff}, {.e = true}},
    {"plp",    {.x = 0x1234},                           {0x28},       {.p = X8 | V, .x = 0x34, .s = 0x1f1}, {0x50}},
    {"plp e",  {.e = true},                             {0x28},       {.e = true, .s = 0x1f1}},
    {"xce in", {.p = C, .x = 0x1234, .s = 0x5678},      {0xfb},       {.e = true, .x = 0x34, .s = 0x178}},
    {"xce out",{.e = true},                             {0xfb},       {.p = M8 | X8 | C}},
    {"clc",    {.p = 0xff}, {0x18}, {.p = 0xff - C}},   {"sec", {}, {0x38}, {.p = C}},
    {"cli",    {.p = 0xff}, {0x58}, {.p = 0xff - I}},   {"sei", {}, {0x78}, {.p = I}},
    {"cld",    {.p = 0xff}, {0xd8}, {.p = 0xff - D}},   {"sed", {}, {0xf8}, {.p = D}},
    {"clv",    {.p = 0xff}, {0xb8}, {.p = 0xff - V}},
  });
}
// clang-format on

TEST(Wdc65816Registers, EachBranchTestsItsOwnFlag) {
  // Branch opcodes lie $20 apart, in a pair for each flag with the one that wants it clear first:
  // $10 and $30 for N, $d0 and $f0 for Z. The flags must stay in this order to match.
  for (uint8 opcode = 0x10; uint8 flag : {N, V, C, Z}) {
    for (bool wanted : {false, true}) {
      // The flag alone, then the others without it, so a branch that tested another flag would go
      // the wrong way.
      for (uint8 status : {flag, uint8(~flag)}) {
        Bench cpu({.p = status}, {opcode, 0x10});
        cpu.instruction();
        // Taken means $8000 plus 2 plus the offset $10. BPL wants N clear, so it is taken with $7f
        // and not with $80. The plus makes the opcode print as a number, not a character.
        EXPECT_EQ(cpu.r.pc == 0x128012, wanted == (status == flag)) << +opcode;
      }
      opcode += 0x20;
    }
  }
}

TEST(Wdc65816Registers, ABlockMoveRepeatsUntilTheCountRunsOut) {
  // The index registers are 8 bits wide, so X goes from $ff to 0 inside the source bank. The
  // second byte moved therefore comes from $06:0000 and goes to $05:0002.
  Bench up({.p = M8 | X8, .pc = 0x12fffe, .a = 0x100, .x = 0xff, .y = 1}, {0x54, 0x05, 0x06});
  up.memory[0x060000] = 0xaa;
  int steps = 0;
  // While bytes remain, the program counter stays on the move, so one call moves one byte.
  for (; up.r.pc == 0x12fffe; steps++) up.instruction();
  // The count takes all 16 bits of the accumulator in spite of its 8-bit width, and is one less
  // than the bytes moved.
  EXPECT_EQ(steps, 0x101);
  EXPECT_EQ(up.memory[0x050002], 0xaa);
  EXPECT_EQ(up.state(), (State{.p = M8 | X8, .pc = 0x120001, .a = 0xffff, .x = 0, .y = 2, .b = 5}));

  check({{"mvp", {.y = 0x100}, {0x44, 5, 6}, {.a = 0xffff, .x = 0xffff, .y = 0xff, .b = 5}}});
}

// ADC or SBC on plain numbers in the given base, which are written out as digits only at the end.
void checkArithmetic(int digits, bool decimal, bool subtract, int left, int right, bool carry) {
  // The number of values with that many digits, 100 for two decimal ones. The digits must be 2 or
  // 4, as for the two widths.
  int base = decimal ? 10 : 16, range = digits == 2 ? base * base : base * base * base * base;
  auto encode = [&](int value) {
    int code = 0;
    // Puts one digit in each nibble from the lowest up, so decimal 42 becomes $42.
    for (int digit = 0; digit < digits; digit++, value /= base) code |= value % base << 4 * digit;
    return code;
  };
  // Reads the top digit as a signed nibble: 7 stays 7, while 9 becomes 1 by the exclusive or and
  // then -7.
  auto topDigit = [&](int value) { return (value / (range / base) ^ 8) - 8; };

  // V belongs to the top digits as signed nibbles, with the carry from below and before any correction.
  int addend = subtract ? range - 1 - right : right, sum = left + addend + carry;
  // Subtraction adds the complement, so decimal 5 minus 3 with the carry set is 5 + 96 + 1 = 102,
  // a result of 2 with carry out. This line repeats the sum without the top digits to find the
  // carry into them.
  int carryIn = left % (range / base) + addend % (range / base) + carry >= range / base;
  // Decimal 80 minus 1 with the carry set gives -8 + -1 + 0 = -9 here, which is below -8, so V is
  // set.
  int top = topDigit(left) + (subtract ? ~topDigit(right) : topDigit(right)) + carryIn;
  int result = encode(sum % range), sign = 1 << (4 * digits - 1);
  // With two digits, the accumulator's high byte holds a pattern that must come through unchanged.
  uint8 mode = (digits == 2 ? M8 : 0) | (decimal ? D : 0), hidden = digits == 2 ? 0x5a : 0;
  uint8 flags =
      (sum >= range ? C : 0) | (result ? 0 : Z) | (result & sign ? N : 0) | (top < -8 || top > 7 ? V : 0);

  Bench cpu({.p = uint8(mode | carry), .a = uint16(hidden << 8 | encode(left))},
            {uint8(subtract ? 0xe9 : 0x69), byte(encode(right), 0), byte(encode(right), 1)});
  cpu.instruction();
  ASSERT_TRUE(cpu.r.a == (hidden << 8 | result) && cpu.r.p == (mode | flags))
      << left << (subtract ? " - " : " + ") << right << " carry " << carry << " base " << base;
}

TEST(Wdc65816Registers, AdditionAndSubtractionAgreeWithArithmetic) {
  struct Sweep {
    int digits, decimal, range, stride;
  };
  // Each stride divides its highest value, as 1285 does 65535 and 303 does 9999, so the sweeps
  // reach both 0 and the top value.
  for (auto [digits, decimal, range, stride] :
       {Sweep{2, 0, 256, 3}, {2, 1, 100, 1}, {4, 0, 65536, 1285}, {4, 1, 10000, 303}}) {
    for (int left = 0; left < range; left += stride) {
      for (int right = 0; right < range; right += stride) {
        for (int variant = 0; variant < 4; variant++) {
          // Bit 0 of the variant selects subtraction and bit 1 the carry. A failed ASSERT ends
          // just the function it is in, so the wrapper is what stops these loops.
          ASSERT_NO_FATAL_FAILURE(checkArithmetic(digits, decimal, variant & 1, left, right, variant & 2));
        }
      }
    }
  }
}

TEST(Wdc65816Registers, PowerAlsoDropsTheIrqPin) {
  Bench cpu({.p = 0xcb, .a = 1, .x = 2, .y = 3, .d = 4});
  cpu.r.irq = cpu.r.wai = cpu.r.stp = true;
  cpu.power();
  // Registers that aren't named must have gone back to 0 from the values given above.
  EXPECT_EQ(cpu.state(), (State{.e = true, .p = I, .pc = 0, .s = 0x1ff, .b = 0}));
  EXPECT_FALSE(cpu.r.irq || cpu.r.wai || cpu.r.stp);
  EXPECT_EQ(cpu.r.vector, 0xfffc);
}

TEST(Wdc65816Registers, TheSavedBlockKeepsItsLayout) {
  // The values count up in the order of the layout, so a field that has moved shows up as a number
  // out of place.
  Bench cpu({.p = C | D | N, .pc = 0x030201, .a = 0x0504, .x = 6, .y = 7, .s = 0x0908, .d = 10, .b = 11});
  cpu.r.irq = cpu.r.stp = true, cpu.r.mdr = 12, cpu.r.vector = 0x0e0d;
  EXPECT_EQ(stateOf(cpu), (Bytes{1,  2, 3, 0, 4, 5, 6, 0, 7, 0, 0, 0, 8, 9,  10, 0,
                                 11, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 12, 13, 14}));
}

}  // namespace
}  // namespace Tests
