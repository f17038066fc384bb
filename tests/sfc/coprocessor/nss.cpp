/*
 * Writes to the switch port, then reads it through another bank: of 0x1a5 only the low byte shows.
 */
#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

TEST(Nss, ThePortShowsTheLowEightSwitchesWhateverIsWritten) {
  Machine machine;
  machine.dipSwitches = 0x1a5;
  machine.bootIdle(game("  nss\n    map address=00-3f,80-bf:4100\n"));
  machine.write(0x4100, 0);
  EXPECT_EQ(machine.read(0x804100), 0xa5);
}

}  // namespace
}  // namespace Tests
