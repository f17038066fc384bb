/*
 * Runs LR35902 instructions on a Core and compares registers, memory and the cycle string with
 * tables or with small models of the arithmetic. Many tests start from filled(), whose operands
 * all differ, so that a wrong operand field shows as a wrong value. execute() puts its bytes at
 * 0x0100, empties the cycle string and runs one instruction; registers and memory carry over from
 * call to call, but PC starts afresh. instruction() and interrupt(), called directly, go on from
 * the present PC and add to the same string.
 */
#include <gtest/gtest.h>
#include <vector>

#include "tests/processor/lr35902/core.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

constexpr uint Z = 0x80, N = 0x40, H = 0x20, C = 0x10;
constexpr uint Memory = 6, A = 7;

// Every operand holds a different value.
Core filled(uint flags = 0) {
  Core core;
  core.r.AF = 0x7100 | flags;
  core.r.BC = 0xc2c3;
  core.r.DE = 0xd4d5;
  core.r.HL = 0xe6e7;
  core.r.SP = 0xfff0;
  core.memory[0xe6e7] = 0x88;
  return core;
}

TEST(Lr35902, EveryOpcodeTakesItsMachineCycles) {
  // The counts with no flag set, and with Z and C set.
  const char* counts[2] = {
      "1322112152221121 2322112132221121 3322112122221121 3322333122221121 "
      "1111112111111121 1111112111111121 1111112111111121 2222221211111121 "
      "1111112111111121 1111112111111121 1111112111111121 1111112111111121 "
      "5344642424323624 5341642424313124 3321142441411124 3321142432411124 ",
      "1322112152221121 2322112132221121 2322112132221121 2322333132221121 "
      "1111112111111121 1111112111111121 1111112111111121 2222221211111121 "
      "1111112111111121 1111112111111121 1111112111111121 1111112111111121 "
      "2334342454426624 2331342454416124 3321142441411124 3321142432411124 "};
  for (uint opcode = 0; opcode < 256; opcode++) {
    for (uint set : {0, 1}) {
      Core core = filled(set ? Z | C : 0);
      core.execute({opcode, 0, 0});
      // A space follows each sixteen digits, so opcode / 16 steps over the spaces passed so far:
      // the digit for opcode 0x10 is at index 16 + 1 = 17.
      EXPECT_EQ(core.cycles.size(), size_t(counts[set][opcode + opcode / 16] - '0')) << std::hex << opcode;
    }
  }
}

TEST(Lr35902, InternalCyclesFallWhereTheChipHasThem) {
  const std::pair<uint, const char*> cases[] = {
      {0x03, "RI"},     {0x08, "RRRWW"}, {0x09, "RI"},   {0x18, "RRI"},  {0x34, "RRW"},
      {0x36, "RRW"},    {0xc0, "RIRRI"}, {0xc3, "RRRI"}, {0xc5, "RIWW"}, {0xc7, "RIWW"},
      {0xc8, "RI"},     {0xc9, "RRRI"},  {0xcc, "RRR"},  {0xd9, "RRRI"}, {0xe8, "RRII"},
      {0xcd, "RRRIWW"}, {0xea, "RRRW"},  {0xf8, "RRI"},  {0xf9, "RI"},   {0xfa, "RRRR"}};
  for (auto [opcode, cycles] : cases) {
    Core core = filled();
    // No flag is set, so 0xc0 returns while 0xc8 and 0xcc are not taken: 0xc8 ends after its
    // internal cycle, and 0xcc after reading its address, with no push.
    core.execute({opcode});
    EXPECT_EQ(core.cycles, cycles) << std::hex << opcode;
  }
}

TEST(Lr35902, RegisterFieldsChooseTheirOperands) {
  for (uint target = 0; target < 8; target++) {
    for (uint source = 0; source < 8; source++) {
      // 0x40 | 6 << 3 | 6 is 0x76, which is HALT and not a load.
      if (target == Memory && source == Memory) continue;
      Core core = filled();
      // Copied before the run, because a load into H or L moves HL, and at(6) would then name
      // another byte.
      uint8 value = core.at(source);
      core.execute({0x40 | target << 3 | source});
      EXPECT_EQ(core.at(target), value);
    }
    Core core = filled();
    core.execute({0x06 | target << 3, 0x5f});
    core.execute({0x04 | target << 3});
    EXPECT_EQ(core.at(target), 0x60);
    EXPECT_EQ(core.r.AF.low, H);
    core.execute({0x05 | target << 3});
    EXPECT_EQ(core.at(target), 0x5f);
    EXPECT_EQ(core.r.AF.low, N | H);
  }
}

// A and F after one of the eight arithmetic operations. The carry into a bit shows in a ^ b ^ result.
uint arithmetic(uint operation, uint a, uint b, uint carry) {
  // Indexed by bits 3 to 5 of the opcode: add, adc, sub, sbc, and, xor, or, cp. A difference below
  // zero wraps as unsigned, so its borrow shows in bit 8: for 0 - 1, a ^ b ^ result is 0xfffffffe,
  // whose bits 4 and 8 give H and C.
  const uint results[] = {a + b, a + b + carry, a - b, a - b - carry, a & b, a ^ b, a | b, a - b};
  uint result = results[operation], carries = a ^ b ^ result;
  uint flags = (carries & 0x10 ? H : 0) | (carries & 0x100 ? C : 0);
  if (operation == 2 || operation == 3 || operation == 7) flags |= N;
  // The logical operations carry nothing, so the flags derived so far are replaced: AND sets H,
  // XOR and OR start from none.
  if (operation >= 4 && operation <= 6) flags = operation == 4 ? H : 0;
  if (uint8(result) == 0) flags |= Z;
  return uint8(operation == 7 ? a : result) << 8 | flags;
}

TEST(Lr35902, ArithmeticIsRightForEveryPairOfBytes) {
  Core core;
  for (uint operation = 0; operation < 8; operation++) {
    for (uint input = 0; input < 0x20000; input++) {
      uint a = byte(input, 0), b = byte(input, 1), carry = bit(input, 16);
      // The four flags go in all set or all clear, so a stale Z, N or H shows as well as a wrong
      // carry.
      core.r.AF = a << 8 | (carry ? Z | N | H | C : 0);
      core.execute({0xc6 | operation << 3, b});
      if (core.r.AF != arithmetic(operation, a, b, carry)) FAIL() << operation << ' ' << std::hex << input;
    }
    for (uint source = 0; source < 8; source++) {
      core = filled(C);
      uint expected = arithmetic(operation, core.at(A), core.at(source), 1);
      core.execute({0x80 | operation << 3 | source});
      EXPECT_EQ(core.r.AF, expected) << operation << ' ' << source;
    }
  }
}

TEST(Lr35902, DaaIsRightForEveryValueAndFlag) {
  Core core;
  for (uint input = 0; input < 0x10000; input += 0x10) {
    int value = input >> 8;
    if (input & N) {
      value -= (input & H ? 0x06 : 0) + (input & C ? 0x60 : 0);
    } else {
      if (input & H || value % 16 > 9) value += 0x06;
      // The first correction may already be in value, so the limit is 0x9f, not 0x99. With H set,
      // 0x99 becomes 0x9f and stays; 0x9a becomes 0xa0 and then 0x100, which leaves A at 0 with Z
      // and C.
      if (input & C || value > 0x9f) value += 0x60;
    }
    uint flags = (input & (N | C)) | (value > 0xff ? C : 0) | (uint8(value) ? 0 : Z);
    core.r.AF = input;
    core.execute({0x27});
    ASSERT_EQ(core.r.AF, uint8(value) << 8 | flags) << std::hex << input;
  }
  // A fixed number beside the model: 0xfa + 0x06 is 0x100, and the second step must still see that
  // ninth bit to add 0x60. The sum 0x160 leaves 0x60 and C.
  core.r.AF = 0xfa00;
  core.execute({0x27});
  EXPECT_EQ(core.r.AF, 0x6000 | C);
}

TEST(Lr35902, TheCbPageShiftsTestsClearsAndSetsEveryOperand) {
  Core core = filled();
  for (uint input = 0; input < 0x20000; input++) {
    uint opcode = byte(input, 0), v = byte(input, 1), carry = bit(input, 16);
    uint group = opcode >> 6, index = opcode >> 3 & 7, code = opcode & 7;
    // Indexed by bits 3 to 5 of the opcode. Some terms run past eight bits and are masked below:
    // 0x81 rotated left is 0x102 | 1 = 0x103, kept as 0x03.
    const uint shifts[] = {v << 1 | v >> 7, v >> 1 | v << 7,     v << 1 | carry,  v >> 1 | carry << 7,
                           v << 1,          v >> 1 | (v & 0x80), v << 4 | v >> 4, v >> 1};
    const uint results[] = {shifts[index] & 0xff, v, v & ~(1 << index), v | 1 << index};
    // Odd operations shift right and lose bit 0, even ones shift left and lose bit 7; SWAP, number
    // 6, loses nothing.
    bool out = index != 6 && bit(v, index % 2 ? 0 : 7);
    uint before = carry ? Z | N | H | C : 0;
    const uint flags[] = {(results[0] ? 0 : Z) | out * C, (bit(v, index) ? 0 : Z) | H | carry * C, before,
                          before};

    // HL is set before v is stored, because the last round may have left its result in H or L, and
    // operand 6 would then lie at another address.
    core.r.HL = 0xe6e7;
    core.r.AF.low = before;
    core.at(code) = v;
    core.execute({0xcb, opcode});
    const char* cycles = code != Memory ? "RR" : group == 1 ? "RRR" : "RRRW";
    if (core.at(code) != results[group] || core.r.AF.low != flags[group] || core.cycles != cycles) {
      FAIL() << std::hex << input;
    }
  }
}

TEST(Lr35902, AccumulatorAndFlagInstructions) {
  // Opcode, AF before, AF after. Rotating A clears Z even when the result is zero: 0x07 takes
  // 0x00f0 to 0x0000. INC and DEC keep C: 0x3c takes 0xff50, with N and C, to 0x00b0, with Z, H
  // and C.
  const uint cases[][3] = {{0x07, 0x80e0, 0x0110}, {0x07, 0x00f0, 0x0000}, {0x0f, 0x0100, 0x8010},
                           {0x17, 0x8000, 0x0010}, {0x17, 0x0010, 0x0100}, {0x1f, 0x0100, 0x0010},
                           {0x1f, 0x0010, 0x8000}, {0x2f, 0x3590, 0xcaf0}, {0x37, 0x00e0, 0x0090},
                           {0x3f, 0x00f0, 0x0080}, {0x3f, 0x0000, 0x0010}, {0x3c, 0xff50, 0x00b0},
                           {0x3d, 0x0110, 0x00d0}, {0x3d, 0x0080, 0xff60}};
  for (auto [opcode, before, after] : cases) {
    Core core;
    core.r.AF = before;
    core.execute({opcode});
    EXPECT_EQ(core.r.AF, after) << std::hex << opcode << ' ' << before;
  }
}

TEST(Lr35902, PairFieldsChooseTheirOperands) {
  for (uint code = 0; code < 4; code++) {
    Core core = filled(Z | N);
    LR35902::Pair* pairs[] = {&core.r.BC, &core.r.DE, &core.r.HL, &core.r.SP};
    core.execute({0x01 | code << 4, 0xff, 0x87});
    core.execute({0x03 | code << 4});
    EXPECT_EQ(*pairs[code], 0x8800);
    core.execute({0x0b | code << 4});
    EXPECT_EQ(*pairs[code], 0x87ff);
    core.execute({0x09 | code << 4});
    // 0xe6e7 + 0x87ff is 0x16ee6, and 0x87ff doubled is 0x10ffe. Both overflow sixteen bits but
    // not the low twelve, hence C without H; Z is kept from the start.
    EXPECT_EQ(core.r.HL, code == 2 ? 0x0ffe : 0x6ee6);
    EXPECT_EQ(core.r.AF.low, Z | C);

    // PUSH and POP take code 3 as AF. SP is set again because, for code 3, the steps above changed
    // it.
    pairs[3] = &core.r.AF;
    core.r.SP = 0xfff0;
    *pairs[code] = 0x1230;
    core.execute({0xc5 | code << 4});
    EXPECT_EQ(readLittle(&core.memory[0xffee], 2), 0x1230u);
    core.place(0xffee, {0xcf, 0xab});
    core.execute({0xc1 | code << 4});
    EXPECT_EQ(*pairs[code], code == 3 ? 0xabc0 : 0xabcf);
    EXPECT_EQ(core.r.SP, 0xfff0);
  }
}

TEST(Lr35902, SixteenBitAdditionsTakeTheirCarriesFromDifferentBits) {
  Core core;
  core.r.HL = 0x0800;
  // 0x0800 + 0x0800 carries out of bit 11, which is H for a pair. The sums with SP below take H
  // from bit 3 and C from bit 7 instead: 0x80 + 0x80 gives C alone, although 0x0f80 - 0x80 is a
  // plain 0x0f00.
  core.execute({0x29});
  EXPECT_EQ(core.r.AF.low, H);

  const uint cases[][4] = {{0x00ff, 0x01, 0x0100, H | C},
                           {0x00ff, 0xff, 0x00fe, H | C},
                           {0x0000, 0xff, 0xffff, 0},
                           {0x0f80, 0x80, 0x0f00, C}};
  for (auto [sp, displacement, sum, flags] : cases) {
    core.r.SP = sp;
    // 0xf8 has to run first: it leaves SP as it is, while 0xe8 changes it.
    for (uint opcode : {0xf8, 0xe8}) {
      core.r.AF = Z | N;
      core.execute({opcode, displacement});
      EXPECT_EQ(opcode == 0xf8 ? core.r.HL : core.r.SP, sum);
      EXPECT_EQ(core.r.AF.low, flags);
    }
  }
}

TEST(Lr35902, LoadsAndStoresOfAReachTheirAddresses) {
  // The opcodes that store and load, the address, and HL afterwards.
  const uint cases[][4] = {{0x02, 0x0a, 0xc2c3, 0xe6e7}, {0x12, 0x1a, 0xd4d5, 0xe6e7},
                           {0x22, 0x2a, 0xe6e7, 0xe6e8}, {0x32, 0x3a, 0xe6e7, 0xe6e6},
                           {0xe0, 0xf0, 0xff34, 0xe6e7}, {0xe2, 0xf2, 0xffc3, 0xe6e7},
                           {0xea, 0xfa, 0x1234, 0xe6e7}};
  for (auto [store, load, address, hl] : cases) {
    Core core = filled();
    core.execute({store, 0x34, 0x12});
    EXPECT_EQ(core.memory[address], 0x71);
    EXPECT_EQ(core.r.HL, hl);
    core = filled();
    core.memory[address] = 0x99;
    core.execute({load, 0x34, 0x12});
    EXPECT_EQ(core.at(A), 0x99);
    EXPECT_EQ(core.r.HL, hl);
  }
  Core core = filled();
  core.execute({0xf9});
  // SP is now 0xe6e7. Its low byte goes to 0xffff and its high byte wraps to 0x0000.
  core.execute({0x08, 0xff, 0xff});
  EXPECT_EQ(core.memory[0xffff], 0xe7);
  EXPECT_EQ(core.memory[0x0000], 0xe6);
}

TEST(Lr35902, BranchesFollowTheirConditions) {
  // The opcode, and PC when the branch is taken and when it is not.
  const uint cases[][3] = {
      {0x20, 0x100, 0x102}, {0xc2, 0x12fe, 0x103}, {0xc4, 0x12fe, 0x103}, {0xc0, 0x5678, 0x101}};
  for (uint condition = 0; condition < 4; condition++) {
    for (uint flags : {Z, C}) {
      // Conditions 0 and 1 test Z, 2 and 3 test C, and the low bit is the level that takes the
      // branch. With Z alone set, conditions 1 and 2 are taken.
      bool take = bool(flags & (condition < 2 ? Z : C)) == bit(condition, 0);
      for (auto [opcode, taken, passed] : cases) {
        Core core = filled(flags);
        // The return address for RET, at the SP of filled(). To JR the operand 0xfe is -2, so
        // 0x102 - 2 leads back to 0x100.
        core.place(0xfff0, {0x78, 0x56});
        core.execute({opcode | condition << 3, 0xfe, 0x12});
        EXPECT_EQ(core.r.PC, take ? taken : passed);
      }
    }
  }
}

TEST(Lr35902, CallsRestartsAndInterruptsReturn) {
  Core core = filled();
  for (uint vector = 0; vector < 0x40; vector += 8) {
    core.execute({0xc7 | vector});
    EXPECT_EQ(core.r.PC, vector);
    core.execute({0xc9});
    EXPECT_EQ(core.r.PC, 0x101);
  }
  core.execute({0xcd, 0x00, 0x20});
  core.execute({0xd9});
  EXPECT_EQ(core.r.PC, 0x103);
  EXPECT_TRUE(core.r.ime);

  core.execute({0xe9});
  // JP HL has put PC at 0xe6e7, which is what gets pushed. The string still holds that jump's R,
  // so the interrupt's own cycles are IIIWW.
  core.interrupt(0x48);
  EXPECT_EQ(core.cycles, "RIIIWW");
  EXPECT_EQ(core.r.PC, 0x48);
  EXPECT_EQ(readLittle(&core.memory[0xffee], 2), 0xe6e7u);
  EXPECT_FALSE(core.r.ime);
}

TEST(Lr35902, StopSleepsUnlessItSwitchesSpeed) {
  Core core;
  core.switchesSpeed = true;
  core.execute({0x10});
  EXPECT_FALSE(core.asleep());
  EXPECT_EQ(core.r.PC, 0x101);
  core.switchesSpeed = false;
  core.execute({0x10});
  EXPECT_TRUE(core.asleep());
}

TEST(Lr35902, HaltWithARequestPendingDoesNotWaitAndWithInterruptsOffRunsTheNextByteTwice) {
  const struct {
    bool pending, ime;
    bool asleep;
    uint16 pc;  // after HALT and one more instruction
  } cases[] = {{false, false, true, 0x101},
               {false, true, true, 0x101},
               {true, true, false, 0x102},
               {true, false, false, 0x101}};
  for (auto [pending, ime, asleep, pc] : cases) {
    Core core = filled();
    core.pending = pending;
    core.r.ime = ime;
    core.execute({0x76, 0x04});  // HALT; INC B
    EXPECT_EQ(core.asleep(), asleep);
    if (asleep) continue;
    core.instruction();
    EXPECT_EQ(core.r.PC, pc);
    EXPECT_EQ(core.r.BC.high, 0xc3);
    // When PC was held at 0x101, INC B is fetched again and B becomes 0xc4. Otherwise the zero
    // byte at 0x102 runs, a NOP, and B stays at 0xc3.
    core.instruction();
    EXPECT_EQ(core.r.BC.high, pc == 0x101 ? 0xc4 : 0xc3);
  }
}

TEST(Lr35902, AnInterruptAfterEiAndAFailingHaltReturnsToTheHalt) {
  Core core = filled();
  core.pending = true;
  core.execute({0xfb, 0x76});  // EI; HALT
  core.instruction();
  EXPECT_FALSE(core.asleep());
  core.r.ime = true;  // as the owner makes it at HALT's fetch
  core.interrupt(0x40);
  EXPECT_EQ(core.memory[0xffee] | core.memory[0xffef] << 8, 0x101);
  EXPECT_EQ(core.r.PC, 0x40);
  // Zeroed memory makes this a NOP. Reaching 0x41 shows that the PC step withheld by HALT is not
  // carried into the handler.
  core.instruction();
  EXPECT_EQ(core.r.PC, 0x41);
}

TEST(Lr35902, TheStateIsSixPairsAndFourFlags) {
  Core core = filled(Z);
  core.execute({0x76});
  // Pairs are stored low byte first, the sixth being PC, whose 0x0101 gives the two ones. Of the
  // four flags after it, HALT has set the second.
  EXPECT_EQ(stateOf(core),
            (Bytes{0x80, 0x71, 0xc3, 0xc2, 0xd5, 0xd4, 0xe7, 0xe6, 0xf0, 0xff, 1, 1, 0, 1, 0, 0}));
}

}  // namespace
}  // namespace Tests
