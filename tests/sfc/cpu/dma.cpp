#include <algorithm>
#include <gtest/gtest.h>

#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

using SuperFamicom::bus;
using SuperFamicom::cpu;

// A listener on the free B-bus registers 21C0-21C3.
struct Dma : testing::Test {
  Dma() {
    machine.bootIdle();
    auto listen = [this](uint24 address, uint8 value) {
      registers.push_back(address & 3);
      data.push_back(value);
      lines.push_back(cpu.vcounter());
    };
    bus.map([](uint24 address, uint8) { return uint8(address); }, listen, "00:21c0-21c3");
  }

  void setUp(uint channel, uint8 control, uint8 bBus, uint aBus, uint16 count = 0) {
    machine.write(0x4300 + channel * 16, Bytes{control, bBus, byte(aBus, 0), byte(aBus, 1), byte(aBus, 2),
                                               byte(count, 0), byte(count, 1), 0x7e});
  }

  void transfer(uint8 control, uint8 bBus, uint aBus, uint16 count) {
    registers = data = {};
    setUp(0, control, bBus, aBus, count);
    machine.write(0x420b, 1);
    machine.wait(12);
  }

  // Enables HDMA in vertical blank and lets it run for one frame.
  void runHdma(uint8 channels) {
    machine.run();
    machine.write(0x420c, channels);
    machine.run();
  }

  Machine machine;
  Bytes registers, data;
  std::vector<uint> lines;
};

TEST_F(Dma, EachModeHasItsPatternOfRegisters) {
  Bytes patterns[] = {{0, 0, 0, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 1, 1, 0},
                      {0, 1, 2, 3, 0}, {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 1, 1, 0}};
  for (uint mode = 0; mode < 8; mode++) {
    transfer(mode, 0xc0, 0x7e0000, 5);
    EXPECT_EQ(registers, patterns[mode]) << mode;
  }
}

TEST_F(Dma, TheAddressStepsWithinItsBank) {
  machine.write(0x7e0000, Bytes{1, 2});
  machine.write(0x7effff, Bytes{3, 4});
  transfer(0x00, 0xc0, 0x7effff, 3);
  EXPECT_EQ(data, (Bytes{3, 1, 2}));
  EXPECT_EQ(machine.read(0x4302, 5), (Bytes{2, 0, 0x7e, 0, 0}));
  transfer(0x10, 0xc0, 0x7e0001, 3);
  EXPECT_EQ(data, (Bytes{2, 1, 3}));
  transfer(0x18, 0xc0, 0x7e0001, 2);
  EXPECT_EQ(data, (Bytes{2, 2}));
  transfer(0x81, 0xc2, 0x7e0000, 2);
  EXPECT_EQ(machine.read(0, 2), (Bytes{0xc2, 0xc3}));
}

// Most S-PPU registers only take writes. Read, S-PPU1 drives the last byte it drove at some of them, and
// nothing at all drives the others, which keep the S-CPU's open bus.
TEST_F(Dma, WriteOnlyRegistersGiveTheOpenBus) {
  machine.write(0x211b, Bytes{3, 0}, 0);  // M7A
  machine.write(0x211c, Bytes{0, 5}, 0);  // M7B
  EXPECT_EQ(machine.read(0x2134), 15);
  constexpr uint8 Ppu1 = 15, Cpu = 0x01;  // that product, and the byte that MDMAEN is written

  struct Case {
    uint8 control;
    uint8 bBus;
    uint8 first, rest;
  };
  for (auto [control, bBus, first, rest] : {Case{0x81, 0x18, Ppu1, Ppu1},
                                            {0x80, 0x22, Cpu, Cpu},
                                            {0x91, 0x17, Cpu, Ppu1},
                                            {0x83, 0x2a, Ppu1, Ppu1}}) {
    constexpr uint Length = 0x1800;
    bool down = bit(control, 4);
    uint start = down ? 0x2000 + Length - 1 : 0x2000;
    for (uint offset : {0x1fffu, 0x2000 + Length}) machine.write(0x7e0000 + offset, 0x55);
    setUp(0, control, bBus, 0x7e0000 + start, Length);
    machine.onCpu([] {
      cpu.write(0x420b, Cpu);
      cpu.idle();
      cpu.idle();
    });
    EXPECT_EQ(machine.ram(start), first) << int(bBus);
    for (uint index = 1; index < Length; index++) {
      EXPECT_EQ(machine.ram(down ? start - index : start + index), rest) << int(bBus) << " " << index;
    }
    EXPECT_EQ(machine.ram(0x1fff), 0x55);
    EXPECT_EQ(machine.ram(0x2000 + Length), 0x55);
    EXPECT_EQ(machine.read16(0x4302), uint16(down ? start - Length : start + Length));
    EXPECT_EQ(machine.read16(0x4305), 0);
  }
}

TEST_F(Dma, ACountOfZeroMovesAWholeBank) {
  transfer(0, 0xc0, 0x7e0000, 0);
  EXPECT_EQ(data.size(), 0x10000);
}

TEST_F(Dma, RegistersAndWorkRamOnBothBusesAreOutOfReach) {
  machine.write(0, Bytes{1, 2});
  transfer(0x00, 0xc0, 0x004213, 1);
  EXPECT_EQ(data, Bytes{0});
  transfer(0x00, 0x80, 0x7e0001, 1);
  EXPECT_EQ(machine.read(0, 2), (Bytes{1, 2}));
  transfer(0x80, 0x80, 0x000001, 1);
  EXPECT_EQ(machine.read(0, 2), (Bytes{1, 0}));
}

TEST_F(Dma, ItStartsOneCycleLateAndCostsEightClocksAByte) {
  for (uint count = 1; count <= 6; count++) {
    setUp(0, 0, 0xc0, 0x7e0000, count);
    machine.onCpu([&] {
      // Line 0 of the first frame began at clock 0, so the 8-clock phase follows from the beam.
      while (cpu.vcounter() != count * 3) cpu.idle();
      cpu.write(0x420b, 1);
      uint start = cpu.hcounter();
      cpu.idle();
      EXPECT_EQ(cpu.hcounter(), start + 6);
      uint busy = 8 - (cpu.vcounter() * 1364 + cpu.hcounter()) % 8 + 8 + 8 * count + 8;
      cpu.idle();
      EXPECT_EQ(cpu.hcounter(), start + 6 + (busy / 6 + 1) * 6 + 6);
    });
  }
}

// Over lines, with a refresh in each, and into a bank's end; the same to a register of another unit.
TEST_F(Dma, EachByteReachesTheBBusEightClocksAfterTheOneBefore) {
  std::vector<uint> clocks;
  bus.map([](uint24, uint8 data) { return data; },
          [&](uint24, uint8) { clocks.push_back(cpu.vcounter() * 1364 + cpu.hcounter()); }, "00:21c4");
  for (uint source : {0x7e0000u, 0x00fc00u}) {
    clocks = {};
    transfer(0x00, 0xc4, source, 0x1000);
    ASSERT_EQ(clocks.size(), 0x1000);
    uint refreshes = 0;
    for (uint index = 1; index < clocks.size(); index++) {
      uint gap = clocks[index] - clocks[index - 1];
      refreshes += gap == 8 + 40;
      EXPECT_TRUE(gap == 8 || gap == 8 + 40) << index << ": " << gap;
    }
    EXPECT_NEAR(refreshes, (clocks.back() - clocks.front()) / 1364.0, 1);
  }
}

TEST_F(Dma, HdmaFollowsItsTableLineByLine) {
  machine.write(0x100, Bytes{3, 10, 11, 0x82, 20, 21, 30, 31, 0});
  setUp(2, 0x01, 0xc0, 0x100);
  runHdma(0x04);
  EXPECT_EQ(data, (Bytes{10, 11, 20, 21, 30, 31}));
  EXPECT_EQ(lines, (std::vector<uint>{0, 0, 3, 3, 4, 4}));
}

TEST_F(Dma, IndirectHdmaEndsWithOneAddressByteOnlyInTheLastChannel) {
  machine.write(0x100, Bytes{0x82, 0x00, 0x02, 0, 0xaa, 0xbb});
  machine.write(0x200, Bytes{5, 6});
  for (uint channel : {0, 1}) setUp(channel, 0x40, 0xc0, 0x100);
  runHdma(0x03);
  EXPECT_EQ(data, (Bytes{5, 5, 6, 6}));
  EXPECT_EQ(machine.read16(0x4305), 0xbbaa);
  EXPECT_EQ(machine.read16(0x4315), 0xaa00);
}

// The frame's initialisation readies every channel to transfer, so one enabled later starts with a unit
// where its counter would be; without an initialisation it starts by fetching the counter.
TEST_F(Dma, AChannelEnabledInTheFrameTransfersAtOnceOnlyAfterAnInitialisation) {
  machine.write(0x100, Bytes{0x70, 0xee, 0});
  machine.write(0x300, Bytes{0x02, 0x11, 0x00, 0x00});
  for (bool initialised : {true, false}) {
    setUp(0, 0x00, 0xc0, 0x100);
    machine.run();
    machine.write(0x420c, initialised);
    machine.run();
    registers = data = {};
    lines = {};
    machine.onCpu([&] {
      while (cpu.vcounter() != 50) cpu.idle();
      for (auto [address, value] : {std::pair{0x4310u, 0x00u},
                                    {0x4311, 0xc1},
                                    {0x4314, 0x7e},
                                    {0x4318, 0x00},
                                    {0x4319, 0x03},
                                    {0x431a, 0x01},
                                    {0x420c, initialised ? 0x03 : 0x02}}) {
        cpu.write(address, value);
      }
    });
    machine.run();
    std::vector<std::pair<uint, uint8>> second;
    for (uint index = 0; index < data.size(); index++) {
      if (registers[index] == 1) second.push_back({lines[index], data[index]});
    }
    using Transfers = std::vector<std::pair<uint, uint8>>;
    Transfers expected = initialised ? Transfers{{50, 0x02}, {51, 0x00}} : Transfers{{51, 0x11}};
    EXPECT_EQ(second, expected) << initialised;
    machine.write(0x420c, 0);
  }
}

TEST_F(Dma, HdmaCutsIntoAGeneralDmaAndStopsItOnItsOwnChannel) {
  machine.write(0x100, Bytes{0x81, 7, 0});
  setUp(1, 0x00, 0xc1, 0x100);
  machine.run();
  machine.write(0x420c, 0x02);
  transfer(0x00, 0xc0, 0x7e0000, 0x2000);
  EXPECT_EQ(std::ranges::count(registers, 0), 0x2000);
  EXPECT_EQ(std::ranges::count(registers, 1), 1);

  machine.run();
  machine.write(0x420c, 0x01);
  transfer(0x00, 0xc0, 0x7e0000, 0x8000);
  EXPECT_GT(machine.read16(0x4305), 0x7000);
}

// A board may name the S-PPU's ports in its map, but the S-PPU maps them after it: the core and DMA meet the
// same registers there. M7A, written by DMA, and M7B, by the core, meet in the product that MPYL shows.
TEST(DmaPorts, ABoardCannotTakeTheSPpusPortsFromEither) {
  Machine machine;
  machine.bootIdle(lorom({}, "  ram size=0x40\n    map address=00-3f,80-bf:2100-213f\n"));
  machine.write(0x7e0000, Bytes{3, 0});
  machine.write(0x4300, Bytes{0x00, 0x1b, 0x00, 0x00, 0x7e, 0x02, 0x00});
  machine.write(0x420b, 1);
  machine.wait(12);
  machine.write(0x211c, Bytes{0, 5}, 0);
  EXPECT_EQ(machine.read(0x2134), 15);
}

}  // namespace
}  // namespace Tests
