/*
 * Boots a small test program on a new machine for each test, runs it for two frames, and checks
 * the bytes it left in work RAM.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

// What the program in emulation.s leaves in work RAM.
struct EmulationMode : testing::Test {
  EmulationMode() {
    machine.boot(lorom(program("sfc/cpu/emulation")));
    machine.run(2);
  }

  Machine machine;
};

TEST_F(EmulationMode, PlbPullsFromOutsidePageOneAndPlaDoesNot) {
  EXPECT_EQ(machine.ram(0x00), 0x12);
  EXPECT_EQ(machine.ram(0x01), 0x34);
  // 0200 is the first byte past page one, and it matches what 00 holds.
  EXPECT_EQ(machine.ram(0x200), 0x12);
}

TEST_F(EmulationMode, AnIndexedPointerStaysInItsPageWhereAPlainOneDoesNot) {
  EXPECT_EQ(machine.ram(0x02), 0xaa);
  EXPECT_EQ(machine.ram(0x03), 0xbb);
}

TEST_F(EmulationMode, AModifiedByteIsWrittenTwiceThereAndOnceInNativeMode) {
  auto bytes = [&](uint offset, uint count) {
    Bytes data;
    while (count--) data.push_back(machine.ram(offset++));
    return data;
  };
  // The second 05 is the unmodified value written back before the result 0a; the closing 00 would
  // expose a write too many.
  EXPECT_EQ(bytes(0x40, 4), (Bytes{0x05, 0x05, 0x0a, 0x00}));
  EXPECT_EQ(bytes(0x48, 3), (Bytes{0x05, 0x0a, 0x00}));
}

}  // namespace
}  // namespace Tests
