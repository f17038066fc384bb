/*
 * Checks what a reset changes and what it leaves alone, compared with a power-on. The fixture
 * notes the picture and two counts from work RAM after four runs; its tests reset the machine,
 * give it four runs again and expect the same results. The sound test works on the DSP's registers
 * directly and sets reset against power.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "sfc/dsp/dsp.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

// The program in reset.s, stopped on its picture after a power-on.
struct ResetButton : testing::Test {
  ResetButton() {
    machine.boot(lorom(program("sfc/system/reset")));
    machine.run(4);
    picture = machine.frame;
    nmis = machine.ram(0x1002);
    hdmaBytes = hdmaBytesWritten();
  }

  uint hdmaBytesWritten() const {
    uint count = 0;
    for (uint offset = 0x1100; offset < 0x1200; offset++) count += machine.ram(offset) == 0x77;
    return count;
  }

  Machine machine;
  std::vector<uint32> picture;
  uint8 nmis = 0;
  uint hdmaBytes = 0;
};

TEST_F(ResetButton, BlanksThePictureAndLeavesItForTheProgramToShowAgain) {
  // Two dots that differ prove that there was a picture to blank.
  ASSERT_NE(machine.pixel(100, 100), machine.pixel(104, 100));
  machine.interface.reset();
  machine.run();
  EXPECT_TRUE(std::ranges::all_of(machine.frame, [](uint32 pixel) { return (pixel & 0xffffff) == 0; }));
  machine.run(3);
  EXPECT_EQ(machine.frame, picture);
}

TEST_F(ResetButton, TurnsOffInterruptsAndHdmaAndKeepsTheChannelsRegisters) {
  // With counts of 0 the comparisons below would hold even if nothing had happened.
  ASSERT_GT(nmis, 0);
  ASSERT_GT(hdmaBytes, 0u);
  machine.interface.reset();
  machine.run(4);
  EXPECT_EQ(machine.ram(0x1002), nmis);
  EXPECT_EQ(hdmaBytesWritten(), hdmaBytes);
  EXPECT_EQ(machine.ram(0x1010), 0xff);
  for (uint index = 0; index < 11; index++) EXPECT_EQ(machine.ram(0x1011 + index), index + 1) << index;
}

TEST(ResetButtonSound, HoldsTheVoicesAndMutesTheOutputButKeepsTheOtherRegisters) {
  using SuperFamicom::dsp;
  constexpr uint MVOLL = 0x0c, FLG = 0x6c, ESA = 0x6d;
  Machine machine;
  machine.bootIdle();
  dsp.write(MVOLL, 0x40);
  dsp.write(ESA, 0x80);
  dsp.write(FLG, 0x1f);
  machine.interface.reset();
  EXPECT_EQ(dsp.read(MVOLL), 0x40);
  EXPECT_EQ(dsp.read(ESA), 0x80);
  // 0x1f | 0xe0 = 0xff: the reset sets the top three bits and keeps the low five, whereas power
  // leaves just 0xe0.
  EXPECT_EQ(dsp.read(FLG), 0xff);

  machine.interface.power();
  EXPECT_EQ(dsp.read(MVOLL), 0);
  EXPECT_EQ(dsp.read(FLG), 0xe0);
}

}  // namespace
}  // namespace Tests
