/*
 * Pins the generator's serialized layout and exact output, so a change to seeding, filling or
 * drawing shows up as a different number.
 */
#include "emulator/random.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace Tests {
namespace {

using namespace Emulator;
using Entropy = Random::Entropy;

TEST(Random, TheStateIsEntropyThenStateThenIncrement) {
  Random random;
  random.setEntropy(Entropy::Low);
  random.seed(0);
  serializer s(32);
  random.serialize(s);
  // Four bytes of entropy and two eight-byte words make 20.
  ASSERT_EQ(s.size(), 20u);
  EXPECT_EQ(readLittle(s.data(), 4), 1u);
  EXPECT_EQ(readLittle(s.data() + 4, 8), 6364136223846793006u);
  EXPECT_EQ(readLittle(s.data() + 12, 8), 1u);
}

// The expected values come from a model in Python.
TEST(Random, EachEntropyFillsMemoriesFromOneSequence) {
  const struct {
    Entropy entropy;
    uint32 hash;
    uint64 nextDraw;
  } cases[] = {
      {Entropy::None, 0, 0x21b756eec15ef750},
      {Entropy::Low, 0x5e755367, 0xc65286ed56588388},
      {Entropy::High, 0x2e139339, 0xb6ade019d0313ff6},
  };
  for (auto& expected : cases) {
    Random random;
    random.setEntropy(expected.entropy);
    random.seed(42);
    uint32 hash = 0;
    for (uint memory = 0; memory < 8; memory++) {
      // Filling with 0xaa first proves that None clears the memory: zeroes hash to 0, untouched
      // bytes would not.
      std::vector<uint8> bytes(32768, 0xaa);
      random.array(bytes.data(), bytes.size());
      for (uint8 value : bytes) hash = hash * 31 + value;
    }
    EXPECT_EQ(hash, expected.hash);
    // Drawing under High in each case compares where the fills left the sequence.
    random.setEntropy(Entropy::High);
    EXPECT_EQ(random(), expected.nextDraw);
  }
}

}  // namespace
}  // namespace Tests
