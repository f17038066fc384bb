/*
 * Feeds the S-DD1 streams made by an encoder and compares what comes back over the bus, by single
 * reads or by DMA, with the data that went in. A test places a stream in the chip's ROM, aims a
 * DMA channel at it and then sets 0x4800 and 0x4801. The patterned ROM also supplies the expected
 * bytes of the bank test.
 */
#include "sfc/coprocessor/sdd1/sdd1.hpp"

#include <gtest/gtest.h>

#include "sfc/memory/bus.hpp"
#include "tests/support/encoders.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

struct Sdd1 : testing::Test, Machine {
  Sdd1() {
    bootIdle(
        game("  sdd1\n    map address=00-3f,80-bf:4800-480f\n    rom name=program.rom size=0x300000\n"
             "      map address=00-3f,80-bf:8000-ffff\n      map address=c0-ff:0000-ffff\n"
             "    ram name=save.ram size=0x800\n      map address=70-73:0000-ffff mask=0x8000\n",
             {{"program.rom", rom}}));
  }

  void place(uint offset, std::span<const uint8> bytes) {
    std::ranges::copy(bytes, SuperFamicom::sdd1.rom.data() + offset);
  }

  // Sets a channel up to move bytes from one fixed address to work RAM.
  void aim(uint channel, uint source, uint16 count) {
    write(0x4300 + channel * 16,
          {0x08, 0x80, byte(source, 0), byte(source, 1), byte(source, 2), byte(count, 0), byte(count, 1)});
  }

  Bytes rom = pattern(0x300000);
};

TEST_F(Sdd1, EveryModeAndProbabilityStateGivesBackWhatWasEncoded) {
  Sdd1Encoder encoder;
  for (uint seed = 0; seed < 96; seed++) {
    Bytes data = speckles(2048, 256, seed);
    // Sixteen pairs of arguments, six times each: seed 6 gives 6 % 4 = 2 and 6 / 4 % 4 = 1.
    place(0x1234, encoder.encode(data, seed % 4, seed / 4 % 4));
    aim(0, 0xc01234, data.size());
    write(0x4800, {1, 1});
    Bytes output(data.size());
    for (uint8& value : output) value = SuperFamicom::bus.read(0xc01234, 0);
    ASSERT_EQ(output, data) << seed;
  }
  EXPECT_EQ(encoder.transitions.size(), 33u * 2);
}

TEST_F(Sdd1, DmaFollowsAStreamIntoTheNextBankAndDisarmsItsChannel) {
  Bytes data = pattern(64), stream = Sdd1Encoder().encode(data, 2, 1);
  // With 2 and 0 in 0x4804, bus address 0xcffff0 is ROM offset 0x2ffff0 and 0xd00000 is offset 0,
  // so the two pieces join.
  place(0x2ffff0, std::span(stream).first(16));
  place(0, std::span(stream).subspan(16));
  write(0x4804, {2, 0});
  for (uint channel : {3, 5}) aim(channel, 0xcffff0, data.size());
  write(0x4800, 0xff);
  EXPECT_EQ(read(0xcffff0), stream[0]) << "watched, but not armed";
  // Arms channels 3 and 5. The DMA runs channel 3 alone, which leaves 0x20 of 0x28.
  write(0x4801, 0x28);
  ASSERT_TRUE(loadState(saveState()));
  write(0x2181, {0, 0, 0});
  write(0x420b, 0x08);
  EXPECT_EQ(read(0x7e0000, data.size()), data);
  EXPECT_EQ(read(0x4801), 0x20);
}

TEST_F(Sdd1, BanksAreSwitchedFoldedAndMirrored) {
  EXPECT_EQ(read(0x4804, 4), (Bytes{0, 1, 2, 3}));
  EXPECT_EQ(read(0x4802), rom[0x4802]);
  write(0x4805, 0xf2);
  EXPECT_EQ(read(0x4805), 0x82);
  std::pair<uint, uint> views[] = {
      {0xd12345, 0x212345}, {0xf12345, 0x212345}, {0x219000, 0x009000}, {0xa19000, 0x109000}};
  for (auto [address, offset] : views)
    EXPECT_EQ(read16(address), rom[offset] | rom[offset + 1] << 8) << address;
  // 0x1801 is 3 * 0x800 + 1, so this lands at offset 1 of the 2 KiB RAM.
  write(0x701801, 0x42);
  interface.unload();
  EXPECT_EQ(folders[1]["save.ram"].at(1), 0x42);
}

}  // namespace
}  // namespace Tests
