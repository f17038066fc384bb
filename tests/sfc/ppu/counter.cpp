/*
 * Checks the beam counter by ticking free-standing counters by hand and comparing the field, line,
 * clock and dot they report with worked-out figures. A counter is given no region or interlace
 * setting of its own, so where those matter a console is booted first to set them. The last two
 * tests look at positions a few clocks back, and at whether that history survives a saved state.
 */
#include <gtest/gtest.h>

#include "tests/sfc/ppu/console.hpp"
#include "tests/support/state.hpp"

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
    // The new interlace setting must not show yet, so two frames are run before anything is
    // measured.
    EXPECT_FALSE(SuperFamicom::ppu.interlace()) << "before the next frame";
    console.run(2);

    PPUcounter counter;
    for (uint expected : {even, odd}) {
      uint clocks = 0;
      // A tick is two clocks, and the loop ends on the first tick of the other field, where the
      // next measurement starts.
      for (bool field = counter.field(); counter.field() == field; clocks += 2) counter.tick();
      EXPECT_EQ(clocks, expected) << region << " " << +setini;
    }
  }
}

TEST(BeamCounter, TwoDotsAreLongExceptOnTheShortLine) {
  PpuConsole console;
  PPUcounter counter;
  // Dots 323 and 327 last six clocks instead of four: 323 covers 1292 to 1297, so 1298 is already
  // dot 324.
  for (auto [clocks, dot] : {std::pair{1292, 323}, {1296, 323}, {1298, 324}, {1312, 327}, {1362, 339}}) {
    counter.tick(clocks - counter.hcounter());
    EXPECT_EQ(counter.hdot(), dot);
  }
  while (!counter.field() || counter.vcounter() != 240) counter.tick();
  // With no long dots on this line, 1296 / 4 gives 324 exactly.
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

// The history is filled in only when a state is taken, so one taken at the end of a run holds what states
// taken all along the way would have written, however short the stretches noted in between, and a counter
// restored from it looks back the same way.
TEST(BeamCounter, AStateHoldsTheHistoryHoweverOftenItWasTaken) {
  PPUcounter often, once, noted;
  for (uint clocks = 0; clocks < 7 * 1364 + 300; clocks += 2) {
    for (PPUcounter* counter : {&often, &once, &noted}) counter->tick();
    if (clocks % 1000 == 0) {
      often.record();
      stateOf(often);
    }
    if (clocks % 100 == 0) noted.record();
  }
  for (PPUcounter* counter : {&often, &once, &noted}) counter->record();
  Bytes state = stateOf(once);
  EXPECT_EQ(stateOf(often), state);
  EXPECT_EQ(stateOf(noted), state);

  PPUcounter restored;
  restore(restored, state);
  // After the first tick, 10 clocks back lies 8 before the restore, so only the saved history can
  // answer.
  for (uint clocks = 0; clocks < 2 * 1364; clocks += 2) {
    once.tick();
    restored.tick();
    for (uint offset : {2, 6, 10}) {
      ASSERT_EQ(restored.vcounter(offset), once.vcounter(offset)) << offset << " clocks back at " << clocks;
      ASSERT_EQ(restored.hcounter(offset), once.hcounter(offset)) << offset << " clocks back at " << clocks;
    }
  }
}

}  // namespace
}  // namespace Tests
