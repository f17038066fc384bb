#include "tests/support/state.hpp"

#include <gtest/gtest.h>

#include "tests/sfc/dsp/dsp-bench.hpp"

namespace Tests {
namespace {

constexpr uint ThreadSize = 48;

TEST(SoundState, TheBlocksHaveTheirLayout) {
  Machine m;
  m.bootIdle();
  Bytes generator = stateOf(dsp);
  ASSERT_EQ(generator.size(), 67'410u);
  const uint8* fields = &generator[ThreadSize + 0x10000 + 128 + 64];
  EXPECT_EQ(Bytes(fields, fields + 10), (Bytes{0, 1, 0, 0, 0, 0, 0x00, 0x40, 0, 0})) << "up to the noise";
  const uint8* lastVoice = &generator[generator.size() - 8 * 4];
  EXPECT_EQ(Bytes(lastVoice, lastVoice + 9), (Bytes{1, 0, 0, 0, 0x80, 0, 0, 0, 0x70})) << "offset, bit, base";

  smp.portWrite(3, 0x33);
  Bytes processor = stateOf(smp);
  ASSERT_EQ(processor.size(), 16 + ThreadSize + 8 + 18 + 3 * 7);
  const uint8* ports = &processor[16 + ThreadSize + 8];
  EXPECT_EQ(Bytes(ports, ports + 12), (Bytes{0, 0, 0, 0x33, 0, 1, 0, 1, 0, 0, 1, 0}));
}

// The sanitizers are the judges of this one.
TEST(SoundState, ChipsRestoredFromRubbishKeepRunning) {
  for (uint kind = 0; kind < 12; kind++) {
    Machine m;
    m.bootIdle();
    auto spoil = [&](auto& chip, uint threadOffset) {
      Bytes intact = stateOf(chip);
      Bytes state = pattern(intact.size(), kind * 7919);
      const uint32 extremes[] = {0x7fffffff, 0x80000000, 0xffffffff};
      // The S-DSP's 32-bit fields end with its block.
      for (uint end = state.size(); kind < 3 && end >= 4; end -= 4)
        writeLittle(&state[end - 4], 4, extremes[kind]);
      // A clock that is ahead would only keep the chip from running.
      std::copy_n(&intact[threadOffset], ThreadSize, &state[threadOffset]);
      restore(chip, state);
    };
    spoil(smp, 16);
    spoil(dsp, 0);
    m.run(2);
    EXPECT_GT(m.samples.size(), 2000u) << kind;
  }
}

}  // namespace
}  // namespace Tests
