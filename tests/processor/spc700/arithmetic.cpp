/*
 * Checks SPC700 arithmetic against models that work on plain integers with range checks. Each
 * model returns an Outcome, a value with the whole status byte, so a flag changed by mistake fails
 * like a wrong result. binary() and unary() choose a model by the opcode's row and build on sum(),
 * compare() and withNZ(), which also serve words through their range argument. Division and
 * decimal adjustment have models of their own.
 */
#include <gtest/gtest.h>

#include "tests/processor/spc700/bench.hpp"

namespace Tests {
namespace {

struct Outcome {
  bool operator==(const Outcome&) const = default;
  int value;
  int flags;
};

int flag(int flags, int mask, bool level) { return level ? flags | mask : flags & ~mask; }

Outcome withNZ(int value, int flags, int range = 0x100) {
  // range is a power of two, so the mask also brings negative values back into range: -1 becomes
  // 0xff. The upper half counts as negative.
  value &= range - 1;
  return {value, flag(flag(flags, Z, value == 0), N, value >= range / 2)};
}

// Addition (sign +1) or subtraction (-1) of bytes or words, by signed and unsigned range checks.
Outcome sum(int x, int sign, int y, int extra, int flags, int range = 0x100) {
  // Works on the part below limit. 0x0f + 0x01 reaches 16 and sets H; 0x10 - 0x01 gives 0 - 1,
  // below zero, so H is clear. In a subtraction a set carry means that nothing was borrowed.
  auto carries = [&](int limit) {
    int part = x % limit + sign * (y % limit + extra);
    return sign > 0 ? part >= limit : part >= 0;
  };
  auto asSigned = [&](int value) { return value < range / 2 ? value : value - range; };
  // Kept unmasked so that V can be read from it: 0x7f + 0x01 is 128, too large for a signed byte,
  // and 0x80 - 0x01 is -129, too small.
  int exact = asSigned(x) + sign * (asSigned(y) + extra);
  flags = flag(flag(flags, C, carries(range)), H, carries(range / 16));
  return withNZ(exact, flag(flags, V, exact < -range / 2 || exact >= range / 2), range);
}

Outcome compare(int x, int y, int flags, int range = 0x100) {
  return {x, withNZ(x - y, flag(flags, C, x >= y), range).flags};
}

// By the opcode's row.
Outcome binary(int row, int x, int y, int flags) {
  switch (row) {
  case 0x00: return withNZ(x | y, flags);
  case 0x20: return withNZ(x & y, flags);
  case 0x40: return withNZ(x ^ y, flags);
  case 0x60: return compare(x, y, flags);
  case 0x80: return sum(x, +1, y, flags & C, flags);
  case 0xa0: return sum(x, -1, y, !(flags & C), flags);
  default: return withNZ(y, flags);
  }
}

Outcome unary(int row, int x, int flags) {
  switch (row) {
  case 0x00: return withNZ(x * 2, flag(flags, C, x >= 128));
  case 0x20: return withNZ(x * 2 + (flags & C), flag(flags, C, x >= 128));
  case 0x40: return withNZ(x / 2, flag(flags, C, x % 2));
  // C is bit 0, so flags & C is 0 or 1, and 128 times it puts the old carry in bit 7.
  case 0x60: return withNZ(x / 2 + 128 * (flags & C), flag(flags, C, x % 2));
  case 0x80: return withNZ(x - 1, flags);
  default: return withNZ(x + 1, flags);
  }
}

// P stays clear because it moves the direct page to page 1, and the word operands below lie at
// 0x10 in page 0.
constexpr int AllButPage = 0xff & ~P;

TEST(Spc700Arithmetic, ByteOperationsAreRightForEveryOperand) {
  Bench cpu;
  Bytes code(2);
  for (int row : {0x00, 0x20, 0x40, 0x60, 0x80, 0xa0, 0xe0}) {
    for (int flags : {0, AllButPage}) {
      for (int operands = 0; operands < 0x10000; operands++) {
        cpu.r.a = operands / 256;
        cpu.r.p = flags;
        code = {uint8(row + 8), uint8(operands)};
        cpu.run(code);
        ASSERT_TRUE((Outcome{cpu.r.a, cpu.r.p} == binary(row, operands / 256, operands % 256, flags)))
            << row << " " << operands << " " << flags;
      }
    }
  }
}

TEST(Spc700Arithmetic, EveryModeOfARowRunsTheRowsOperation) {
  // The operand lies at 40, except for the modes in memory, whose target it is.
  const Bytes toAccumulator[] = {{0x04, 0x40}, {0x05, 0x40, 0}, {0x06},          {0x07, 0x10},
                                 {0x14, 0x00}, {0x15, 0x00, 0}, {0x16, 0x10, 0}, {0x17, 0x52}};
  const Bytes toMemory[] = {{0x09, 0x30, 0x40}, {0x18, 0x5c, 0x40}, {0x19}};
  const Bytes modifying[] = {{0x0b, 0x40}, {0x0c, 0x40, 0}, {0x1b, 0x00}};

  auto run = [](int row, Bytes code) {
    Bench cpu;
    // These values lead the modes to 0x40. With X = 0x40, (0x10 + X) finds its pointer at 0x50;
    // with Y = 0x30, the pointer at 0x52 gives 0x10 + 0x30. The byte at 0x30 equals A, so both
    // kinds of target meet the same operands.
    cpu.r = {.a = 0x5c, .y = 0x30, .x = 0x40, .p = {.c = true}};
    cpu.memory[0x30] = 0x5c;
    cpu.memory[0x40] = 0x96;
    cpu.memory[0x50] = 0x40;
    cpu.memory[0x52] = 0x10;
    code[0] += row;
    cpu.run(code);
    return std::pair{Outcome{cpu.r.a, cpu.r.p}, Outcome{cpu.memory[0x40], cpu.r.p}};
  };

  for (int row : {0x00, 0x20, 0x40, 0x60, 0x80, 0xa0, 0xe0}) {
    SCOPED_TRACE(row);
    for (auto& code : toAccumulator) EXPECT_EQ(run(row, code).first, binary(row, 0x5c, 0x96, C)) << +code[0];
    // In row 0xe0 only the accumulator columns belong to the load; the others are different
    // instructions.
    if (row == 0xe0) continue;
    for (auto& code : toMemory) EXPECT_EQ(run(row, code).second, binary(row, 0x96, 0x5c, C)) << +code[0];
    for (auto& code : modifying) EXPECT_EQ(run(row, code).second, unary(row, 0x96, C)) << +code[0];
  }
}

TEST(Spc700Arithmetic, ShiftsAndCountsAreRightForEveryValue) {
  Bench cpu;
  for (int row = 0x00; row <= 0xa0; row += 0x20) {
    for (int flags : {0, AllButPage}) {
      for (int value = 0; value < 256; value++) {
        cpu.r.a = value;
        cpu.r.p = flags;
        cpu.run({uint8(row + 0x1c)});
        ASSERT_EQ((Outcome{cpu.r.a, cpu.r.p}), unary(row, value, flags)) << row << " " << value;
      }
    }
  }
}

TEST(Spc700Arithmetic, WordOperationsIgnoreTheCarryAndTestAllSixteenBits) {
  const int words[] = {0, 1, 0xff, 0x100, 0x0fff, 0x1000, 0x1234, 0x7fff, 0x8000, 0x8001, 0xff00, 0xffff};
  Bench cpu;
  for (int flags : {0, AllButPage}) {
    for (int x : words) {
      for (int y : words) {
        auto run = [&](uint8 opcode) {
          cpu.r.setYA(x);
          cpu.r.p = flags;
          writeLittle(&cpu.memory[0x10], 2, y);
          cpu.run({opcode, 0x10});
          bool inMemory = opcode == 0x1a || opcode == 0x3a;
          return Outcome{inMemory ? int(readLittle(&cpu.memory[0x10], 2)) : cpu.r.ya(), cpu.r.p};
        };
        SCOPED_TRACE(testing::Message() << x << " " << y);
        // The extra term is 0 whatever C holds in flags, unlike the byte operations in binary().
        EXPECT_EQ(run(0x7a), sum(x, +1, y, 0, flags, 0x10000));
        EXPECT_EQ(run(0x9a), sum(x, -1, y, 0, flags, 0x10000));
        EXPECT_EQ(run(0x5a), compare(x, y, flags, 0x10000));
        EXPECT_EQ(run(0xba), withNZ(y, flags, 0x10000));
        EXPECT_EQ(run(0x3a), withNZ(y + 1, flags, 0x10000));
        EXPECT_EQ(run(0x1a), withNZ(y - 1, flags, 0x10000));
      }
    }
  }
}

// Nine steps of shift and subtract in a 17-bit ring, which go astray when the quotient does not fit.
Outcome divideBitByBit(int ya, int x) {
  // The remainder collects above bit 8 and the quotient in bits 0 to 8. For 7 / 2 the first seven
  // steps only double 7 to 896; the eighth gives 1792 + 1 - 1024 = 769, the ninth 1538 + 1 - 1024
  // = 515, which is 1 * 512 + 3: quotient 3, remainder 1.
  int ring = ya;
  for (int step = 0; step < 9; step++) {
    ring = (ring << 1 | ring >> 16) & 0x1ffff;
    if (ring >= x << 9) ring ^= 1;
    if (ring & 1) ring = (ring - (x << 9)) & 0x1ffff;
  }
  int flags = flag(flag(0, V, ring & 0x100), H, ya / 256 % 16 >= x % 16);
  return {(ring >> 9) << 8 | (ring & 0xff), withNZ(ring, flags).flags};
}

TEST(Spc700Arithmetic, DivisionMatchesABitSerialDividerEvenWhenItOverflows) {
  Bench cpu;
  const Bytes div = {0x9e};
  for (int x = 0; x < 256; x++) {
    // Starting at x % 51 gives neighbouring divisors different dividends. A divisor of 0 is among
    // them, where each step passes the comparison and subtracts nothing.
    for (int ya = x % 51; ya < 0x10000; ya += 51) {
      cpu.r.setYA(ya);
      cpu.r.x = x;
      cpu.r.p = 0;
      cpu.run(div);
      ASSERT_TRUE((Outcome{cpu.r.ya(), cpu.r.p} == divideBitByBit(ya, x))) << ya << " / " << x;
    }
  }
}

TEST(Spc700Arithmetic, DecimalAdjustmentGivesDecimalSumsAndDifferences) {
  auto decimal = [](int value) { return uint8(value / 10 * 16 + value % 10); };
  Bench cpu;
  for (int x = 0; x < 100; x++) {
    for (int y = 0; y < 100; y++) {
      for (bool subtract : {false, true}) {
        cpu.r.a = decimal(x);
        // The carry must suit the operation: clear adds nothing, set subtracts no borrow. The
        // adjustment then needs the C and H that the first run leaves, so nothing may touch them
        // between the two runs.
        cpu.r.p.c = subtract;
        cpu.run({uint8(subtract ? 0xa8 : 0x88), decimal(y)});
        cpu.run({uint8(subtract ? 0xbe : 0xdf)});
        // The added 100 keeps differences positive and stands for the carry: 7 - 5 gives 102, so 2
        // with C set; 5 - 7 gives 98, with C clear for the borrow.
        int exact = subtract ? 100 + x - y : x + y;
        ASSERT_EQ(cpu.r.a, decimal(exact % 100)) << x << " " << y;
        ASSERT_EQ(cpu.r.p.c, exact >= 100) << x << " " << y;
      }
    }
  }
}

}  // namespace
}  // namespace Tests
