#include <gtest/gtest.h>

#include "tests/sfc/ppu/console.hpp"

namespace Tests {
namespace {

using SuperFamicom::PPUcounter;

TEST(BeamCounter, FieldsHaveTheLengthsOfTheirStandard) {
  struct Case {
    const char* region;
    uint8 setini;
    uint even, odd;
  };
  for (auto [region, setini, even, odd] : {Case{"ntsc", 0, 262 * 1364, 262 * 1364 - 4},
                                           {"ntsc", 1, 263 * 1364, 262 * 1364},
                                           {"pal", 0, 312 * 1364, 312 * 1364},
                                           {"pal", 1, 313 * 1364, 312 * 1364}}) {
    PpuConsole console(region);
    console.write(SETINI, setini);
    EXPECT_FALSE(SuperFamicom::ppu.interlace()) << "before the next frame";
    console.run(2);

    PPUcounter counter;
    for (uint expected : {even, odd}) {
      uint clocks = 0;
      for (bool field = counter.field(); counter.field() == field; clocks += 2) counter.tick();
      EXPECT_EQ(clocks, expected) << region << " " << +setini;
    }
  }
}

TEST(BeamCounter, TwoDotsAreLongExceptOnTheShortLine) {
  PpuConsole console;
  PPUcounter counter;
  for (auto [clocks, dot] : {std::pair{1292, 323}, {1296, 323}, {1298, 324}, {1312, 327}, {1362, 339}}) {
    counter.tick(clocks - counter.hcounter());
    EXPECT_EQ(counter.hdot(), dot);
  }
  while (!counter.field() || counter.vcounter() != 240) counter.tick();
  counter.tick(1296);
  EXPECT_EQ(counter.hdot(), 324);
}

TEST(BeamCounter, TheHistoryReachesBackAcrossLines) {
  PPUcounter counter;
  for (uint clocks = 0; clocks < 3 * 1364 + 6; clocks += 2) counter.tick();
  EXPECT_EQ(counter.hcounter(0), 6);
  EXPECT_EQ(counter.vcounter(6), 3);
  EXPECT_EQ(counter.vcounter(10), 2);
  EXPECT_EQ(counter.hcounter(10), 1360);
}

}  // namespace
}  // namespace Tests
