#include <gtest/gtest.h>

#include "tests/support/machine.hpp"

namespace Tests {
namespace {

// The program in reset.s stops in native mode with A = 1234, X = 5678, Y = 9ABC, S = 0FF0, D = 0300, B = 7F,
// in bank 80, with P = 8A (N, D and Z set). The reset line puts the 65816 back into emulation mode and forces
// what that needs; the rest of what the program left is still there when the reset handler looks.
TEST(CpuReset, KeepsTheAccumulatorAndTheLowBytesOfTheIndexAndStackRegisters) {
  Machine machine;
  machine.boot(lorom(program("sfc/cpu/reset")));
  machine.run();
  machine.interface.reset();
  machine.run();

  constexpr uint Found = 0x1010;
  struct Register {
    const char* name;
    uint offset;
    uint16 value;
    bool word = true;
  };
  for (auto [name, offset, value, word] : {
           Register{"A", 0, 0x1234},
           {"X", 2, 0x0078},
           {"Y", 4, 0x00bc},
           {"S", 6, 0x01ed},  // three reads below 01F0
           {"D", 8, 0x0000},
           {"B", 10, 0x00, false},
           {"K", 11, 0x00, false},
           {"P", 12, 0xb6, false},  // N and Z as they were; M, X and I set; D clear
           {"E", 13, 0x01, false},
       }) {
    EXPECT_EQ(word ? machine.ram16(Found + offset) : machine.ram(Found + offset), value) << name;
  }
}

}  // namespace
}  // namespace Tests
