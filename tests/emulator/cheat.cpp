/*
 * Checks how code strings with an optional compare value are parsed and looked up by address and
 * current value.
 */
#include "emulator/cheat.hpp"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using namespace Emulator;

TEST(Cheat, TheFirstCodeThatAppliesWins) {
  Cheat cheat;
  cheat.assign({"7e0010=05?63+$7E0010=0X64", "0x7e0010=65", "7e0011?$06=ff"});
  EXPECT_EQ(cheat.find(0x7e0010, 0x05).get(), 0x63u);
  // The compare value 05 rejects 0x06, so 0x64 is found before the later 0x65.
  EXPECT_EQ(cheat.find(0x7e0010, 0x06).get(), 0x64u);
  EXPECT_EQ(cheat.find(0x7e0011, 0x06).get(), 0xffu);
  EXPECT_FALSE(cheat.find(0x7e0011, 0x05));
  EXPECT_FALSE(cheat.find(0x7e0012, 0x06));

  cheat.assign({"", "7e0010", "7e0010=1=2=3", "+"});
  EXPECT_FALSE(cheat);
}

}  // namespace
}  // namespace Tests
