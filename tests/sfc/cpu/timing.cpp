#include <gtest/gtest.h>

#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

using SuperFamicom::bus;
using SuperFamicom::cpu;

void idleUntil(uint line, uint clock = 0) {
  while (cpu.vcounter() == line) cpu.idle();
  while (cpu.vcounter() != line || cpu.hcounter() < clock) cpu.idle();
}

// The clocks that something takes early in a line, before the refresh.
uint clocksOf(auto action) {
  idleUntil(cpu.vcounter() == 10 ? 11 : 10, 40);
  uint start = cpu.hcounter();
  action();
  return cpu.hcounter() - start;
}

TEST(CpuTiming, EachRegionHasItsAccessTime) {
  struct {
    uint address, slow, fast;
  } cases[] = {{0x001fff, 8, 8}, {0x802000, 6, 6}, {0x003fff, 6, 6}, {0x004000, 12, 12}, {0x8041ff, 12, 12},
               {0x004200, 6, 6}, {0x005fff, 6, 6}, {0x806000, 8, 8}, {0x3f8000, 8, 8},   {0x404000, 8, 8},
               {0x7e2000, 8, 8}, {0x808000, 8, 6}, {0xc00000, 8, 6}};
  Machine machine;
  machine.bootIdle();
  machine.onCpu([&] {
    for (auto& c : cases) {
      for (bool fast : {false, true}) {
        cpu.write(0x420d, fast);
        EXPECT_EQ(clocksOf([&] { cpu.read(c.address); }), fast ? c.fast : c.slow) << std::hex << c.address;
      }
    }
  });
}

// MEMSEL's choice is part of a state, and the reset line takes it back.
TEST(CpuTiming, FastRomIsKeptInAStateAndEndsAtReset) {
  Machine machine;
  machine.bootIdle();
  auto romClocks = [&] {
    uint clocks = 0;
    machine.onCpu([&] { clocks = clocksOf([] { cpu.read(0x808000); }); });
    return clocks;
  };
  machine.write(0x420d, 1);
  Bytes state = machine.saveState();
  machine.write(0x420d, 0);
  ASSERT_EQ(romClocks(), 8u);
  ASSERT_TRUE(machine.loadState(state));
  EXPECT_EQ(romClocks(), 6u);
  machine.interface.reset();
  EXPECT_EQ(romClocks(), 8u);
}

// Cycles of plain memory pass without the thread's clock, which must have them all by the time another chip
// could look.
TEST(CpuTiming, TheClockHoldsEveryCycleWhenAnotherChipCouldLook) {
  Machine machine;
  machine.bootIdle();
  machine.onCpu([&] {
    idleUntil(10, 40);
    cpu.read(0x4210);
    uint128 start = cpu.clock();
    uint from = cpu.hcounter();
    for (uint offset = 0; offset < 8; offset++) cpu.read(0x7e0000 + offset);
    cpu.idle();
    cpu.write(0x7e0000, 0);
    cpu.read(0x808000);
    cpu.read(0x2137);  // SLHV
    EXPECT_TRUE(cpu.clock() - start == cpu.scalar() * (cpu.hcounter() - from));
    EXPECT_EQ(cpu.hcounter() - from, 8 * 8 + 6 + 8 + 8 + 6u);
  });
}

// A run of reads is taken in one go only inside a page of memory and before anything falls due: at every
// phase against the refresh and the end of the line, it leaves the machine as the reads one by one do.
TEST(CpuTiming, ARunOfReadsEndsAsTheReadsThatItStandsFor) {
  struct {
    uint address, count;
    bool whole;  // taken in one go somewhere
  } cases[] = {{0x7e10fd, 3, true}, {0x7e10fe, 3, false}, {0x0000ff, 2, false},
               {0x808000, 2, true}, {0x001ffe, 3, false}, {0x002100, 2, false}};
  Machine machine;
  machine.bootIdle(lorom(pattern(0x8000)));
  machine.write(0x420d, 1);
  Bytes state = machine.saveState();
  for (auto& c : cases) {
    uint taken = 0;
    for (uint start : {500u, 1320u}) {
      for (uint delay = 0; delay < 10; delay++) {
        auto finish = [&](bool asRun) {
          std::vector<uint64> result;
          EXPECT_TRUE(machine.loadState(state));
          machine.onCpu([&] {
            idleUntil(10, start);
            for (uint read = 0; read < delay; read++) cpu.read(0x7e0000);
            const uint8* run = asRun ? cpu.readRun(c.address, c.count) : nullptr;
            taken += run != nullptr;
            for (uint index = 0; index < c.count; index++) {
              result.push_back(run ? run[index] : cpu.read(c.address + index));
            }
            result.push_back(cpu.r.mdr);
            cpu.read(0x4210);  // RDNMI, which brings the clock up to date
            result.insert(result.end(),
                          {cpu.vcounter(), cpu.hcounter(), uint64(cpu.clock()), uint64(cpu.clock() >> 64)});
          });
          return result;
        };
        EXPECT_EQ(finish(true), finish(false))
            << std::hex << c.address << std::dec << " " << start << "+" << delay;
      }
    }
    EXPECT_EQ(taken > 0, c.whole) << std::hex << c.address;
  }
}

TEST(CpuTiming, TwoFieldsLastAsLongAsTheRegionAndInterlaceSay) {
  struct {
    const char* region;
    bool interlace;
    uint clocks;
  } cases[] = {{"ntsc", false, 524 * 1364 - 4},
               {"ntsc", true, 525 * 1364},
               {"pal", false, 624 * 1364},
               {"pal", true, 625 * 1364}};
  for (auto& c : cases) {
    Machine machine;
    machine.bootIdle(lorom({}, "", c.region));
    machine.write(0x2133, c.interlace);
    machine.run(2);
    machine.onCpu([&] {
      // A line holds one refresh of 40 clocks besides the idle cycles.
      idleUntil(1);
      uint clocks = cpu.hcounter();
      for (uint fields = 0; fields < 2;) {
        uint line = cpu.vcounter();
        cpu.idle();
        clocks += 6 + 40 * (cpu.vcounter() != line);
        fields += line == 0 && cpu.vcounter() == 1;
      }
      EXPECT_EQ(clocks - cpu.hcounter(), c.clocks) << c.region << c.interlace;
    });
  }
}

TEST(CpuInterrupts, AProgramIsInterruptedOncePerFrameAtTheTimerAndAtVerticalBlank) {
  Machine machine;
  machine.boot(lorom(program("sfc/cpu/interrupts")));
  machine.run(5);
  EXPECT_EQ(machine.ram(0x00), 5);
  EXPECT_EQ(machine.ram(0x10), 5);
  EXPECT_EQ(machine.ram16(0x04), 225);
  EXPECT_EQ(machine.ram16(0x14), 50);
  // The NMI edge comes at clock 6 and the IRQ edge at (100 + 1) * 4 + 14. Up to 6 clocks pass until WAI
  // polls; then it takes 12 to end, the entry 62, and the handler 26 until it latches the beam.
  EXPECT_NEAR(machine.ram16(0x02) * 4 + 2, 6 + 3 + 100, 5);
  EXPECT_NEAR(machine.ram16(0x12) * 4 + 2, 418 + 3 + 100, 5);
}

TEST(CpuInterrupts, FlagsRiseOnTheirClockAndAReadClearsThem) {
  struct {
    uint8 nmitimen;
    uint flagRegister, line, clock;
    uint8 htime = 20;
  } cases[] = {{0x00, 0x4210, 225, 2},
               {0x20, 0x4211, 77, 10},
               {0x30, 0x4211, 77, 21 * 4 + 10},
               {0x10, 0x4211, 33, 21 * 4 + 10},
               // where the refresh falls, a few clocks either way with the phase of the line
               {0x10, 0x4211, 33, 132 * 4 + 10, 131}};
  for (auto& c : cases) {
    Machine machine;
    machine.bootIdle();
    machine.write(0x4207, Bytes{c.htime, 0, 77, 0});
    machine.write(0x4200, c.nmitimen);
    machine.onCpu([&] {
      // Lines of 1364 clocks and 6-clock cycles meet in another phase in every frame.
      for (uint frame = 0; frame < 6; frame++) {
        idleUntil(c.line - 1, 1000);
        bus.read(c.flagRegister, 0);
        while (cpu.vcounter() != c.line || cpu.hcounter() < c.clock) {
          ASSERT_FALSE(bus.read(c.flagRegister, 0) & 0x80);
          cpu.idle();
        }
        // A flag is held against reads for its first four clocks.
        bool held = cpu.hcounter() < c.clock + 4;
        EXPECT_TRUE(bus.read(c.flagRegister, 0) & 0x80);
        EXPECT_EQ(bus.read(c.flagRegister, 0) >> 7, held);
      }
    });
  }
}

// A write that enables the NMI while its flag is up is not itself the instruction that the NMI follows:
// the poll latches it only once time has moved on.
TEST(CpuInterrupts, AnNmiEnabledDuringTheBlankWaitsForTheNextCycle) {
  Machine machine;
  machine.bootIdle();
  machine.onCpu([&] {
    idleUntil(226);
    cpu.write(0x4200, 0x80);
    cpu.lastCycle();
    EXPECT_FALSE(cpu.interruptPending());
    cpu.read(0x7e0000);
    cpu.read(0x7e0001);
    cpu.lastCycle();
    EXPECT_TRUE(cpu.interruptPending());
  });
}

TEST(CpuInterrupts, ACoprocessorsLineDoesNotSurviveAReset) {
  Machine machine;
  machine.bootIdle();
  cpu.r.irq = true;
  machine.interface.reset();
  EXPECT_FALSE(cpu.r.irq);
}

TEST(CpuRegisters, TheMultiplierAndDividerTakeOneCyclePerBit) {
  Machine machine;
  machine.bootIdle();
  machine.onCpu([&] {
    auto results = [](uint cycles) {
      while (cycles--) cpu.idle();
      auto word = [](uint address) { return bus.read(address, 0) | bus.read(address + 1, 0) << 8; };
      return std::pair{word(0x4214), word(0x4216)};
    };
    idleUntil(10);
    cpu.write(0x4202, 0xf3);
    cpu.write(0x4203, 0x34);
    EXPECT_EQ(results(4).second, 0x03 * 0x34);
    EXPECT_EQ(results(4), std::pair(0x34, 0xf3 * 0x34));
    for (int divisor : {0, 1, 7, 255}) {
      cpu.write(0x4204, 0x34);
      cpu.write(0x4205, 0xf2);
      cpu.write(0x4206, divisor);
      EXPECT_EQ(results(16),
                divisor ? std::pair(0xf234 / divisor, 0xf234 % divisor) : std::pair(0xffff, 0xf234));
    }
  });
}

// The program sees each step of a product in the cycle after it, in the middle of a line and across its end.
// A cheat code stands for a port as it does for memory.
TEST(CpuRegisters, TheProgramSeesTheStepsOfAProductCycleByCycle) {
  Machine machine;
  machine.bootIdle();
  machine.onCpu([&] {
    auto partial = [](uint steps) { return (0xf3 & ((1u << std::min(steps, 8u)) - 1)) * 0x34; };
    for (uint start : {40, 1000, 1300, 1320, 1340}) {
      bool cheating = start == 40;
      machine.interface.cheatSet(cheating ? string_vector{"004217=5a"} : string_vector{});
      for (uint cycles = 0; cycles <= 8; cycles++) {
        idleUntil(10 + cycles, start);
        cpu.write(0x4202, 0xf3);
        cpu.write(0x4203, 0x34);
        for (uint cycle = 0; cycle < cycles; cycle++) cpu.idle();
        uint low = cpu.read(0x4216);
        uint high = cpu.read(0x4217);
        EXPECT_EQ(low, partial(cycles) & 0xff) << start << " " << cycles;
        EXPECT_EQ(high, cheating ? 0x5au : partial(cycles + 1) >> 8) << start << " " << cycles;
      }
    }
  });
}

// The steps are taken as they are seen, so a state taken halfway through a product must hold the ones so far.
TEST(CpuRegisters, AStateTakenDuringAProductHoldsTheStepsTakenSoFar) {
  Machine machine;
  machine.bootIdle();
  machine.onCpu([&] {
    auto product = [] {
      for (uint cycle = 0; cycle < 5; cycle++) cpu.idle();
      return bus.read(0x4216, 0) | bus.read(0x4217, 0) << 8;
    };
    cpu.write(0x4202, 0xf3);
    cpu.write(0x4203, 0x34);
    for (uint cycle = 0; cycle < 3; cycle++) cpu.idle();
    serializer sizing;
    cpu.serialize(sizing);
    serializer saving{sizing.size()};
    cpu.serialize(saving);
    EXPECT_EQ(product(), 0xf3 * 0x34);
    serializer loading{saving.data(), saving.size()};
    cpu.serialize(loading);
    EXPECT_EQ(product(), 0xf3 * 0x34);
  });
}

TEST(CpuRegisters, UndrivenBitsShowTheLastValueOnTheOuterBus) {
  Machine machine;
  machine.bootIdle();
  machine.onCpu([&] {
    idleUntil(10, 40);
    cpu.write(0, 0xff);
    for (auto [address, data] : {std::pair{0x4210, 0x72},
                                 {0x4211, 0x7f},
                                 {0x4212, 0x3e},
                                 {0x4016, 0xfc},
                                 {0x4218, 0},
                                 {0x430c, 0xff}}) {
      EXPECT_EQ(cpu.read(address), data) << std::hex << address;
    }
  });
}

TEST(CpuRegisters, TheWorkRamPortWrapsAt128KiB) {
  Machine machine;
  machine.bootIdle();
  machine.write(0x2181, Bytes{0xff, 0xff, 0xff});
  machine.write(0x2180, Bytes{1, 2}, 0);
  EXPECT_EQ(machine.read(0x7fffff), 1);
  EXPECT_EQ(machine.read(0x3f0000), 2);
}

}  // namespace
}  // namespace Tests
