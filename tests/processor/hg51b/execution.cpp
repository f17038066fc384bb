/*
 * Runs single HG51B instructions on a Bench and checks registers, flags, bus reads and saved
 * states. Its run method puts an opcode where the program counter points, wakes the core and
 * executes it, so tests chain instructions simply by calling it again. The tables cover
 * arithmetic, products, register numbers, jumps and data memory, and a sweep over all 65536
 * opcodes finds which ones halt. The last tests load a state into a second core and fix the layout
 * of its bytes.
 */
#include <gtest/gtest.h>

#include "kesl/string.hpp"
#include "processor/hg51b/hg51b.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

using namespace Processor;

// An HG51B over 64 KiB of memory that repeats through its address space.
struct Bench final : HG51B {
  // The program counter counts 16-bit words, hence the doubling. A halted core reads and executes
  // nothing, so halt is cleared first, and reads is emptied so that it holds this instruction's
  // accesses alone.
  void run(uint16 opcode, uint24 base = 0) {
    writeLittle(&memory[uint16(base + regs.pc * 2)], 2, opcode);
    regs.halt = false;
    reads.clear();
    exec(base);
  }

  // The order N, Z, C matches the columns of the expected texts, which are indexed by position.
  std::string flags() const { return {regs.n ? 'N' : '-', regs.z ? 'Z' : '-', regs.c ? 'C' : '-'}; }

  uint8 read(uint24 address) override {
    reads.push_back(address);
    return memory[uint16(address)];
  }

  void write(uint24, uint8) override { ADD_FAILURE() << "no known instruction writes to the bus"; }

  std::array<uint8, 0x10000> memory{};
  std::vector<uint> reads;
};

TEST(Hg51b, ArithmeticAndItsFlags) {
  // The operand 60 is R0. A dot is a flag that must keep its level.
  struct {
    uint16 opcode;
    // The columns are A and R0 before the instruction, then A after it. Opcode 8505 doubles A and
    // adds 5: 800001 becomes 1000002, the sum is 1000007, and with 24 bits kept A is 7 and the
    // carry is set.
    uint32 a, r0, result;
    std::string flags;
  } cases[] = {
      {0x8060, 0x7fffff, 0x000001, 0x800000, "N--"},  // add
      {0x8060, 0xffffff, 0x000001, 0x000000, "-ZC"},
      {0x8060, 0xfffffe, 0x000001, 0xffffff, "N--"},
      {0x8505, 0x800001, 0, 0x000007, "--C"},
      {0x8605, 0x001234, 0, 0x123405, "---"},
      {0x8605, 0x801234, 0, 0x123405, "---"},  // bit 31 of the sum hides the carry
      {0x8705, 0x000112, 0, 0x120005, "--C"},
      {0x8860, 0x000003, 0x000005, 0x000002, "--C"},  // operand - A
      {0x8d05, 0x000003, 0, 0xffffff, "N--"},
      {0x9060, 0x000003, 0x000005, 0xfffffe, "N--"},  // A - operand
      {0x9060, 0x800000, 0x000001, 0x7fffff, "--C"},
      {0x9700, 0x008000, 0, 0x000000, "-Z-"},
      {0x4860, 0x000003, 0x000005, 0x000003, "--C"},  // the two compares
      {0x5060, 0x000003, 0x000005, 0x000003, "N--"},
      {0x5506, 0x000003, 0, 0x000003, "-ZC"},
      {0x5960, 0, 0x123480, 0xffff80, "..."},  // sign extension and loads
      {0x5d7f, 0, 0, 0x00007f, "..."},
      {0x5a60, 0, 0x128034, 0xff8034, "..."},
      {0x5eff, 0, 0, 0x0000ff, "..."},
      {0x6060, 1, 0x876543, 0x876543, "..."},
      {0x6460, 1, 0x876543, 0x000060, "..."},
      {0x6160, 1, 0x876543, 0x000001, "..."},
      {0xa860, 0xf0f00f, 0x0ff0ff, 0xff00f0, "N-."},  // xor, and, or
      {0xaa60, 0x11ffff, 0xffff00, 0x000000, "-Z."},
      {0xb060, 0xf0f00f, 0x0ff0ff, 0x00f00f, "--."},
      {0xbf0f, 0x000180, 0, 0x80000f, "N-."},
      {0xb860, 0x00000c, 0x00000a, 0x00000e, "--."},
      {0xc404, 0x800000, 0, 0x080000, "--."},  // shifts
      {0xc060, 0x800000, 33, 0x400000, "--."},
      {0xc418, 0xffffff, 0, 0x000000, "-Z."},
      {0xcc04, 0x800000, 0, 0xf80000, "N-."},
      {0xc860, 0x800000, 31, 0xffffff, "N-."},
      {0xd404, 0x123458, 0, 0x812345, "N-."},
      {0xd400, 0x123456, 0, 0x123456, "--."},
      {0xd418, 0x123456, 0, 0x123456, "--."},
      {0xd060, 0x123456, 25, 0x000000, "-Z."},
      {0xdc04, 0x1a3456, 0, 0xa34560, "N-."},
      {0xd860, 0x800000, 33, 0x000000, "-Z."},
  };
  for (auto& test : cases) {
    // Starting once with the flags clear and once with them set shows whether an instruction
    // really writes a flag or merely finds it at the right level.
    for (bool level : {false, true}) {
      SCOPED_TRACE(string(hex(test.opcode), " on ", hex(test.a)).data());
      Bench core;
      core.regs.n = core.regs.z = core.regs.c = level;
      // Taken before the instruction runs, so that a dot in the table leaves the starting level in
      // place.
      std::string expected = core.flags();
      for (uint flag : {0, 1, 2}) {
        if (test.flags[flag] != '.') expected[flag] = test.flags[flag];
      }
      core.regs.a = test.a;
      core.regs.gpr[0] = test.r0;
      core.run(test.opcode);
      EXPECT_EQ(core.regs.a, test.result);
      EXPECT_EQ(core.flags(), expected);
    }
  }
}

TEST(Hg51b, ProductsAreSignedAndFortyEightBitsWide) {
  struct {
    uint32 a, r0;
    uint64 product;
    const char* flags;
  } cases[] = {
      {0xffffff, 0x000002, 0xfffffffffffe, "N-C"}, {0x800000, 0x800000, 0x400000000000, "--C"},
      {0x7fffff, 0xffffff, 0xffffff800001, "N-C"}, {0x001000, 0x000800, 0x000000800000, "--C"},
      {0x123456, 0x000000, 0x000000000000, "-ZC"},
  };
  for (auto [a, r0, product, flags] : cases) {
    Bench core;
    core.regs.a = a;
    core.regs.gpr[0] = r0;
    // The carry is set beforehand and is expected in each row, so a multiplication must leave it
    // alone.
    core.regs.c = true;
    core.run(0x9860);
    // The two registers hold 24 bits each. With -1 times 2 they are ffffff and fffffe, which join
    // to fffffffffffe.
    EXPECT_EQ(uint64(core.regs.productHigh) << 24 | core.regs.productLow, product);
    EXPECT_EQ(core.flags(), flags);
    EXPECT_EQ(core.regs.a, a);
  }
}

TEST(Hg51b, StoresAndSwapsReachOnlyTheRealRegisters) {
  Bench core;
  for (uint number = 0; number < 256; number++) {
    // The value carries the register number. If a higher number reached the same register, its own
    // value would be found there afterwards.
    core.regs.a = 0xabc000 + number;
    core.run(0xe000 + number);
  }
  auto& r = core.regs;
  std::vector<uint32> named{r.productHigh, r.productLow, r.busData,    r.romData,
                            r.ramData,     r.busAddress, r.ramAddress, r.gpr[15]};
  EXPECT_EQ(named, (std::vector<uint32>{0xabc001, 0xabc002, 0xabc003, 0xabc008, 0xabc00c, 0xabc013, 0xabc01c,
                                        0xabc06f}));

  // The number, what A gets, and what the register then reads as.
  uint32 swaps[][3] = {
      {0x00, 7, 7}, {0x63, 0xabc063, 7}, {0x5b, 0xffff7f, 0xffff7f}, {0x04, 0, 0}, {0xe0, 0, 0}};
  // Number 63 is R3: A gets the abc063 stored above and R3 gets 7. Number 5b reads as the constant
  // ffff7f even after the swap, and 04 and e0 read as zero, so what is written to them is lost.
  for (auto [number, a, after] : swaps) {
    r.a = 7;
    core.run(0xf000 + number);
    EXPECT_EQ(r.a, a);
    EXPECT_EQ(core.registerRead(number), after);
  }
}

TEST(Hg51b, JumpsAndSkipsTestTheirOwnFlags) {
  Bench core;
  auto& r = core.regs;
  // These two load the page for far jumps, low byte 34 and high byte 56, so a far jump to 40 lands
  // on 563440.
  core.run(0x7c34);
  core.run(0x7d56);
  auto from = [&](uint24 pc, uint16 opcode) -> uint {
    r.pc = pc;
    // The stack is emptied so that its top shows whether this very opcode pushed a return address.
    r.stack = {};
    core.run(opcode);
    return r.pc;
  };
  struct {
    uint16 jump, skip;
    // A reference to the core's own flag, so that assigning to it below changes the core.
    bool& flag;
  } conditions[] = {{0x0c40, 0x2600, r.z}, {0x1040, 0x2500, r.c}, {0x1440, 0x2700, r.n}};
  for (auto [jump, skip, flag] : conditions) {
    for (bool level : {false, true}) {
      // The other two flags get the opposite level, so a jump that tested the wrong one would go
      // the wrong way.
      r.n = r.z = r.c = !level;
      flag = level;
      // Bit 2000 turns the jump into a call, and bit 200 makes it a far one.
      for (uint call : {0, 0x2000}) {
        EXPECT_EQ(from(0x1210, jump | call), level ? 0x1240 : 0x1211);
        EXPECT_EQ(from(0x1210, jump | call | 0x200), level ? 0x563440 : 0x1211);
        EXPECT_EQ(r.stack[0], level && call ? 0x1211 : 0);
      }
      // The lowest opcode bit is the level that the skip waits for. Skipping from 12fe passes over
      // 12ff and goes on to 1300, in the next page.
      EXPECT_EQ(from(0x12fe, skip | level), 0x1300);
      EXPECT_EQ(from(0x12fe, skip | !level), 0x12ff);
    }
  }
  // The page takes the low 16 bits of the register, bbcc, and drops aa.
  r.gpr[1] = 0xaabbcc;
  core.run(0x6361);
  EXPECT_EQ(from(0, 0x0a01), 0xbbcc01);
}

TEST(Hg51b, TheNinthCallLosesTheFirstReturnAddress) {
  Bench core;
  // The calls go to 10, 20 and so on up to 90. The first returns to 1 and the ninth to 81.
  for (uint depth = 1; depth <= 9; depth++) core.run(0x2800 + depth * 16);
  // Eight returns come back in reverse order. The ninth finds zero instead of 1, as the stack
  // holds eight entries and the oldest has been pushed out.
  for (uint pc : {0x81, 0x71, 0x61, 0x51, 0x41, 0x31, 0x21, 0x11, 0x00}) {
    core.run(0x3c00);
    EXPECT_EQ(core.regs.pc, pc);
  }
}

TEST(Hg51b, FetchesWrapInTheirPageAndBusReadsAdvance) {
  Bench core;
  core.regs.pc = 0x12ff;
  core.regs.busAddress = 0xffffff;
  core.memory[0xffff] = 0x5a;
  core.regs.busData = 0x111111;
  core.run(0x4000, 0x028000);
  // The word address 12ff is byte 25fe, and with the base added it is 02a5fe. The third read is
  // the bus access of the instruction itself.
  EXPECT_EQ(core.reads, (std::vector<uint>{0x02a5fe, 0x02a5ff, 0xffffff}));
  // After ff the low byte wraps to 00 and the page 12 stays.
  EXPECT_EQ(core.regs.pc, 0x1200);
  EXPECT_EQ(core.regs.busData, 0x5a);
  EXPECT_EQ(core.regs.busAddress, 0);

  core.power();
  core.exec(0);
  // After power the core is halted, so exec adds nothing to the three reads above.
  EXPECT_EQ(core.reads.size(), 3);
}

TEST(Hg51b, DataMemoriesAreReachedThroughTheirPorts) {
  Bench core;
  auto& r = core.regs;
  r.ramAddress = 0xbfd;
  r.ramData = 0x332211;
  // The low, middle and high bytes go to bfd, bfe and bff. The last opcode aims at c00, just past
  // the 3072 bytes of RAM, and must store nothing.
  for (uint16 opcode : {0xec00, 0xed01, 0xee02, 0xee03}) core.run(opcode);
  EXPECT_EQ(readLittle(&core.dataRAM[0xbfd], 3), 0x332211);
  // The low byte comes from bff, the middle from bfd and the high from bfe, which gives 221133.
  // The last load is out of range and must leave the low byte at 33.
  for (uint16 opcode : {0x6c02, 0x6d00, 0x6e01, 0x6c03}) core.run(opcode);
  EXPECT_EQ(r.ramData, 0x221133);

  // A register is the whole address.
  r.gpr[2] = 5;
  core.run(0xe962);
  EXPECT_EQ(core.dataRAM[5], 0x11);
  core.run(0x6a62);
  EXPECT_EQ(r.ramData, 0x111133);

  core.dataROM[0x3ff] = 0xfedcba;
  // The low ten bits of A choose the entry: 1237ff gives 3ff.
  r.a = 0x1237ff;
  core.run(0x7000);
  EXPECT_EQ(r.romData, 0xfedcba);
}

TEST(Hg51b, ExactlyTheUnknownOpcodesHaltWithAMessage) {
  struct {
    // An opcode is known if its bits under the mask equal one of the values. The mask dd00 ignores
    // bits 2000 and 200, so it covers calls and far jumps too.
    uint16 mask;
    std::vector<uint16> values;
  } known[] = {
      {0xffff, {0x0000, 0x1c00, 0x3c00, 0x4000, 0x7000}},
      {0xdd00, {0x0800, 0x0c00, 0x1000, 0x1400}},
      {0xfffe, {0x2500, 0x2600, 0x2700}},
      {0xf800, {0x4800, 0x5000, 0x8000, 0x8800, 0x9000, 0xa800, 0xb000, 0xb800}},
      {0xfb00, {0x5900, 0x5a00, 0x6000, 0x6100, 0x6300, 0x6800, 0x6900, 0x6a00}},
      {0xfb00, {0x9800, 0xc000, 0xc800, 0xd000, 0xd800, 0xe800, 0xe900, 0xea00}},
      {0xff00, {0x7c00, 0x7d00, 0xe000, 0xf000}},
  };
  Bench core;
  string expected;
  testing::internal::CaptureStdout();
  for (uint opcode = 0; opcode <= 0xffff; opcode++) {
    bool runs = std::ranges::any_of(
        known, [&](auto& row) { return std::ranges::count(row.values, opcode & row.mask); });
    // fc00 halts the core as well but prints no message, so it counts as not running and is left
    // out of the expected text.
    if (!runs && opcode != 0xfc00)
      expected.append("Hitachi DSP: unknown opcode @ 12ff = ", hex(opcode, 4), "\n");
    // Set anew for each opcode, since jumps move it. The message shows just the low 16 bits, 12ff.
    core.regs.pc = 0x3412ff;
    core.run(opcode);
    EXPECT_EQ(core.regs.halt, !runs) << opcode;
  }
  // Compared inside EXPECT_TRUE, a mismatch does not print the two very long texts.
  EXPECT_TRUE(testing::internal::GetCapturedStdout() == expected.data());
}

TEST(Hg51b, RandomProgramsContinueIdenticallyFromRandomStates) {
  std::mt19937 noise(1);
  auto run = [](Bench& core) {
    for (uint step = 0; step < 2000; step++) {
      // Random code soon meets an opcode that halts the core; without this the remaining steps
      // would do nothing.
      core.regs.halt = false;
      core.exec(0xfff001);
    }
    return stateOf(core);
  };
  testing::internal::CaptureStdout();
  for (uint round = 0; round < 30; round++) {
    Bench first, second;
    std::ranges::generate(first.memory, std::ref(noise));
    // Memory is not in the state, so both cores must hold the same bytes before the second one is
    // restored.
    second.memory = first.memory;
    restoreNoise(first, noise);
    // The first core runs 2000 steps, and its state then goes to the second. From there both run
    // another 2000 and must end alike.
    restore(second, run(first));
    EXPECT_EQ(run(first), run(second));
  }
  // Takes the messages about unknown opcodes out of the test output; their text is not compared
  // here.
  testing::internal::GetCapturedStdout();
}

TEST(Hg51b, TheStateHasItsFixedLayout) {
  Bench core;
  // The numbers rise in the order of the members, so two fields that changed places would show up
  // in the bytes.
  core.regs = {{1}, 2, true, 3, 4, true, false, true, 5, 6, 7, 8, 9, 10, 11, 12, {13}};
  // The 3072 bytes of data RAM come first, then a stack of eight entries with four bytes each.
  Bytes expected(3072 + 32);
  expected[3072] = 1;
  expected.insert(expected.end(), {2, 0, 1, 3, 0, 0, 0, 4, 0, 1, 0, 1});
  for (uint8 value = 5; value <= 13; value++) expected.insert(expected.end(), {value, 0, 0, 0});
  // The 13 is the first general register; the other fifteen follow as zero.
  expected.resize(expected.size() + 15 * 4);
  EXPECT_EQ(stateOf(core), expected);
}

}  // namespace
}  // namespace Tests
