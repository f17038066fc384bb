#include "tests/support/state.hpp"

#include <algorithm>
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

// Keys, noise and modulation are answered in the third step of each voice, from latches that a state keeps.
TEST(SoundState, AStateSavedAroundAKeyOnGoesOnAsTheMachineDid) {
  DspBench m;
  for (uint voice : {2, 3, 4}) m.prepare(voice, voice == 2 ? m.steady(7) : m.steady(3));
  m.set({{m.PMON, 8}, {m.NON, 16}, {m.KON, 0x1c}});
  std::vector<Bytes> states;
  for (uint n = 0; n < m.FirstSound; n++) {
    states.push_back(stateOf(dsp));
    m.play(1);
  }
  m.play(40);
  const Bytes end = stateOf(dsp);

  // Each state is restored with the chip's clock where it is, and runs to where the first run ended.
  for (uint n = 0; n < states.size(); n++) {
    std::copy_n(&stateOf(dsp)[0], ThreadSize, &states[n][0]);
    restore(dsp, states[n]);
    m.play(m.FirstSound - n + 40);
    Bytes reached = stateOf(dsp);
    EXPECT_TRUE(std::equal(reached.begin() + ThreadSize, reached.end(), end.begin() + ThreadSize)) << n;
  }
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
