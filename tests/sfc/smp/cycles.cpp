#include <gtest/gtest.h>

#include "tests/sfc/smp/sound-bench.hpp"

namespace Tests {
namespace {

enum : uint16 { TESTREG = 0xf0, CONTROL, AUXIO4 = 0xf8, T2DIV = 0xfc, T1OUT = 0xfe, T2OUT };
constexpr uint8 Normal = 0x0a;  // in TEST: RAM writable, timers running

// The sound processor runs single instructions from its RAM, on its own timed bus cycles.
struct InstructionBench : SoundBench {
  static constexpr uint16 Origin = 0x0200;

  uint16 origin = Origin;

  // Timer 2 with a period of 1 counts every 16 cycles.
  InstructionBench() {
    poke(T2DIV, 1);
    poke(CONTROL, 0x04);
  }

  // Runs after `cycles` idle cycles, all in one go, with the direct page in page 0.
  void run(const Bytes& code, uint8 x, uint8 y, uint cycles = 0) {
    std::ranges::copy(code, &dsp.apuRAM[origin]);
    onSmp([&] {
      while (cycles--) smp.idle(IdleAddress);
      smp.r = {};
      smp.r.pc = origin;
      smp.r.x = x;
      smp.r.y = y;
      smp.instruction();
    });
  }

  // The cycle, with the opcode fetch as 1, in which the instruction last reads T2OUT; 0 if it never does.
  // It starts `delay` cycles after a count was taken. The next is due in cycle 16, and is gone by cycle 30
  // only if the instruction read the counter in its (16 - delay)th cycle or later.
  uint lastReadOfTheCount(const Bytes& code, uint8 x, uint8 y) {
    uint length = duration(code, x, y) / 2;
    for (uint delay = 0; delay < 16; delay++) {
      peek(T2OUT);
      while (!peek(T2OUT)) continue;
      run(code, x, y, delay);
      idle(29 - delay - length);
      if (!peek(T2OUT)) return 16 - delay;
    }
    return 0;
  }

  // In S-SMP clocks.
  uint duration(const Bytes& code, uint8 x = 0, uint8 y = 0) {
    uint128 before = smp.clock();
    run(code, x, y);
    return (smp.clock() - before) / smp.scalar();
  }
};

TEST(SmpCycles, EachInstructionReadsATimersCountInItsOwnCycle) {
  struct Case {
    const char* name;
    Bytes code;
    uint cycle;  // the last that reads the count; 0 for none
    uint8 x = 0, y = 0;
  };

  // The direct page is page 0, so that T1OUT and T2OUT are the two bytes of a pointer at FE.
  // clang-format off
  const Case cases[] = {
    {"lda dp",        {0xe4, T2OUT},             3},
    {"lda dp+X",      {0xf4, T1OUT},             4, 1},
    {"lda abs+Y",     {0xf6, T1OUT, 0x00},       5, 0, 1},
    {"lda (X)",       {0xe6},                    3, T2OUT},
    {"lda (X)+",      {0xbf},                    3, T2OUT},
    {"lda [dp+X]",    {0xe7, 0xfd},              5, 1},
    {"lda [dp]+Y",    {0xf7, T1OUT},             5},
    {"sta dp",        {0xc4, T2OUT},             3},
    {"sta (X)+",      {0xaf},                    0, T2OUT},
    {"sta [dp]+Y",    {0xd7, T1OUT},             5},
    {"str dp,#i",     {0x8f, 0x00, T2OUT},       4},
    {"str from it",   {0xfa, T2OUT, 0x10},       3},
    {"str to it",     {0xfa, 0x10, T2OUT},       0},
    {"inc dp",        {0xab, T2OUT},             3},
    {"eor dp,dp",     {0x49, 0x10, T2OUT},       5},
    {"cmp dp,dp",     {0x69, 0x10, T2OUT},       5},
    {"cmp dp,#i",     {0x78, 0x00, T2OUT},       4},
    {"cmp (X),(Y)",   {0x79},                    4, T2OUT, 0x10},
    {"ldw dp",        {0xba, T1OUT},             5},
    {"stw dp",        {0xda, T2OUT},             3},
    {"inw dp",        {0x3a, T1OUT},             5},
    {"tsb abs",       {0x0e, T2OUT, 0x00},       5},
    {"bbs dp.0,r",    {0x03, T2OUT, 0x00},       3},
    {"bne --dp,r",    {0x6e, T2OUT, 0x00},       3},
  };
  // clang-format on

  InstructionBench m;
  for (const Case& test : cases)
    EXPECT_EQ(m.lastReadOfTheCount(test.code, test.x, test.y), test.cycle) << test.name;
}

// An idle cycle reads an address like any other, but takes the wait of the registers wherever it lies.
TEST(SmpCycles, IdleCyclesTakeTheWaitOfTheRegistersWhereverTheyRead) {
  struct Case {
    const char* name;
    Bytes code;
    uint slowRegisters, slowRam;  // clocks
  };

  // At the slowest setting a cycle takes 20 clocks, at the normal one 2.
  const Case cases[] = {
      {"nop", {0x00}, 2 * 2, 2 * 20},
      {"sei", {0xa0}, 2 * 2 + 20, 2 * 20 + 2},
      {"lda dp", {0xe4, T2OUT}, 2 * 2 + 20, 2 * 20 + 2},
      {"cmp dp,#i", {0x78, 0x00, AUXIO4}, 3 * 2 + 2 * 20, 3 * 20 + 2 * 2},
      {"lda [dp]+Y", {0xf7, 0x10}, 5 * 2 + 20, 5 * 20 + 2},
      {"mul", {0xcf}, 2 * 2 + 7 * 20, 2 * 20 + 7 * 2},
      {"pha", {0x2d}, 3 * 2 + 20, 3 * 20 + 2},
  };

  InstructionBench m;
  auto expectDurations = [&](const Case& test) {
    m.poke(TESTREG, 3 << 6 | Normal);
    EXPECT_EQ(m.duration(test.code), test.slowRegisters) << test.name;
    m.poke(TESTREG, 3 << 4 | Normal);
    EXPECT_EQ(m.duration(test.code), test.slowRam) << test.name;
  };
  for (const Case& test : cases) expectDurations(test);

  // A program may even run from AUXIO4, and then its idle cycles read AUXIO5.
  m.poke(AUXIO4, 0xcf);  // mul
  m.origin = AUXIO4;
  expectDurations({"mul in AUXIO4", {}, 9 * 20, 9 * 2});
}

// The program of cycles.s measures with the timers alone, as a program on the console can. Its results are
// counts, in the order in which it takes them.
TEST(SmpCycles, AProgramSeesTheCyclesThroughTheTimers) {
  Machine m;
  m.boot(lorom(program("sfc/smp/cycles")));
  for (uint frame = 0; frame < 30 && smp.portRead(3) != 0xd0; frame++) m.run();
  ASSERT_EQ(smp.portRead(3), 0xd0);
  const uint8* result = &dsp.apuRAM[0x1000];

  // Three counts of timer 0 have come when the instruction runs, and the next is 90 cycles away. A store
  // reads its target before it writes it, unless it moves memory to memory or goes through (X)+; a compare
  // reads its target once.
  struct Access {
    const char* name;
    uint8 count;
  };
  const Access accesses[] = {{"nop", 3},       {"sta dp", 0},  {"str dp,#i", 0}, {"cmp dp,#i", 0},
                             {"str dp,dp", 3}, {"sta (X)", 0}, {"sta (X)+", 3}};
  for (const Access& test : accesses) EXPECT_EQ(*result++, test.count) << test.name;

  // Timer 2 counts once every 32 ticks, and a bus cycle gives it 2, 4, 8 or 16 by its wait setting: 'r' for
  // a read or write of RAM, 'o' for an idle cycle or an access to the registers. The program starts 0 to 12
  // ticks after a count, then sets TEST, runs the instruction `count` times and reads the counter.
  struct Timed {
    const char* name;
    uint8 test;
    uint count;
    const char* cycles;
  };
  // clang-format off
  const Timed timed[] = {
    {"mul",         0x0a, 5, "rrooooooo"},
    {"mul",         0x3a, 2, "rrooooooo"},
    {"mul",         0xca, 4, "rrooooooo"},
    {"xcn",         0x3a, 4, "rrooo"},
    {"cmp dp,#i",   0xca, 8, "rrroo"},
    {"cmp dp,dp",   0xca, 6, "rroroo"},
    {"lda dp",      0xca, 8, "rro"},
    {"sei",         0xfa, 3, "rro"},
  };
  // clang-format on
  for (const Timed& test : timed) {
    auto ticks = [&](const char* cycles) {
      uint sum = 0;
      for (const char* kind = cycles; *kind; kind++)
        sum += 2 << (*kind == 'r' ? bits(test.test, 4, 5) : bits(test.test, 6, 7));
      return sum;
    };
    // The end of the wait and the write to TEST run at the normal speed, the final read at the new one.
    uint elapsed = 2 * 2 + 5 * 2 + test.count * ticks(test.cycles) + ticks("rro");
    EXPECT_GE(*result, elapsed / 32) << test.name << " " << hex(test.test, 2).data();
    EXPECT_LE(*result, (elapsed + 12) / 32) << test.name << " " << hex(test.test, 2).data();
    result++;
  }

  // Timer 0's line rises 64 cycles after a count and falls, counting, 64 later. Clearing bit 3 of TEST or
  // setting bit 0 holds the line low: it counts nothing meanwhile, but counts once if it was high. Each
  // time TEST is set back the line is low again, and the counter is read before the next fall.
  struct Gated {
    const char* name;
    uint8 count;
  };
  const Gated gated[] = {
      {"running", 3}, {"bit 0 set", 0}, {"bit 3 clear", 0}, {"bit 0 set high", 1}, {"bit 3 clear high", 1}};
  for (const Gated& test : gated) EXPECT_EQ(*result++, test.count) << test.name;
}

// The program of waits.s counts the rounds of a loop from one count of timer 0 to the next, 65,536 ticks,
// under each wait setting. Its rounds make two cycles in RAM for each idle one or in the registers, in the
// proportion of a loop whose counts were taken on the console; so its counts stand to one another as the
// console's do, which they would not if the wait for RAM slowed the idle cycles too.
TEST(SmpCycles, UnderEachWaitSettingALoopCountsAsOftenAsOnTheConsole) {
  Machine m;
  m.boot(lorom(program("sfc/smp/waits")));
  for (uint frame = 0; frame < 60 && smp.portRead(3) != 0xd0; frame++) m.run();
  ASSERT_EQ(smp.portRead(3), 0xd0);
  auto ours = [](uint index) { return readLittle(&dsp.apuRAM[0x1000 + 2 * index], 2); };

  // At the normal setting each of a round's 18 cycles gives the timer 2 ticks.
  EXPECT_NEAR(ours(0), 65536 / 36, 1);

  struct Count {
    uint8 test;
    uint console;
  };
  const Count counts[] = {{0x0a, 2731}, {0x1a, 1639}, {0x2a, 910}, {0x3a, 482}, {0x4a, 2049}, {0x5a, 1366},
                          {0x6a, 819},  {0x7a, 455},  {0xca, 819}, {0xda, 683}, {0xea, 512},  {0xfa, 342}};
  for (uint index = 0; index < std::size(counts); index++) {
    double expected = double(counts[index].console) / counts[0].console;
    EXPECT_NEAR(double(ours(index)) / ours(0), expected, expected / 100) << hex(counts[index].test, 2).data();
  }
}

}  // namespace
}  // namespace Tests
