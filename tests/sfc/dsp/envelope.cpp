#include <gtest/gtest.h>

#include "tests/sfc/dsp/dsp-bench.hpp"

namespace Tests {
namespace {

// Voice 1 plays noise that stands still at -32768, so that its output is -16 times the envelope.
struct EnvelopeBench : DspBench {
  EnvelopeBench(int adsr1, int adsr2, int gain) {
    prepare(1, steady(0));
    set({{ADSR1, adsr1}, {ADSR2, adsr2}, {GAIN, gain}}, 1);
    set({{NON, 2}, {KON, 2}});
  }

  // The changes of level in the next samples.
  struct Step {
    uint sample;
    int level;
  };

  std::vector<Step> steps(uint count) {
    play(count);
    std::vector<Step> found;
    for (auto left = heard(0); seen < left.size(); seen++) {
      if (seen && left[seen] != left[seen - 1]) found.push_back({seen, left[seen] / -16});
    }
    return found;
  }

  std::vector<int> levels(uint count) {
    std::vector<int> found;
    for (Step step : steps(count)) found.push_back(step.level);
    return found;
  }

  uint seen = 0;
};

// The levels on a straight line, without the first.
std::vector<int> line(int from, int step, int to) {
  std::vector<int> levels;
  while (from != to)
    levels.push_back(from = step > 0 ? std::min(from + step, to) : std::max(from + step, to));
  return levels;
}

std::vector<int> operator+(std::vector<int> first, const std::vector<int>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Down by a 256th, rounded up.
std::vector<int> curve(int from, int to) {
  std::vector<int> levels;
  while (from > to) levels.push_back(from -= (from + 255) / 256);
  return levels;
}

TEST(DspEnvelope, EachRateHasItsPeriodAndItsPlaceInTheCounter) {
  for (uint rate = 1; rate < 32; rate++) {
    // Three, four or five times a power of two.
    uint period = rate < 30 ? (5 - rate % 3) << (9 - rate / 3) : 32 - rate;
    uint offset = rate < 30 ? std::array{536, 0, 1040}[rate % 3] : 0;

    EnvelopeBench m(0, 0, 0xc0 + rate);
    auto steps = m.steps(2 * period + 10);
    ASSERT_GE(steps.size(), 2u) << rate;
    EXPECT_EQ(steps[1].sample - steps[0].sample, period) << rate;
    // The counter runs down from 0, and a new level is heard a sample later.
    EXPECT_EQ((steps[0].sample - 1) % period, offset % period) << rate;
  }
  EXPECT_TRUE(EnvelopeBench(0, 0, 0xc0).steps(3000).empty());
}

TEST(DspEnvelope, GainSetsTheLevelOrMovesItAlongOneOfFourCurves) {
  EnvelopeBench m(0, 0, 0xdf);
  auto gain = [&](int setting) {
    m.set({{m.GAIN, setting}}, 1);
    return m.levels(800);
  };
  EXPECT_EQ(m.levels(100), line(0, 32, 0x7ff));
  EXPECT_EQ(dsp.read(0x10 + m.ENVX), 0x7f);
  EXPECT_EQ(gain(0x9f), line(0x7ff, -32, 0));
  EXPECT_EQ(gain(0x10), std::vector{0x100});
  EXPECT_EQ(gain(0xff), line(0x100, 32, 0x600) + line(0x600, 8, 0x7ff));
  EXPECT_EQ(gain(0xbf), curve(0x7ff, 0));
}

TEST(DspEnvelope, AdsrAttacksDecaysSustainsAndReleases) {
  EnvelopeBench m(0xff, 3 << 5, 0);
  auto steps = m.steps(1000);
  EXPECT_EQ(steps[0].level, 0x400);
  EXPECT_EQ(steps[1].level, 0x7ff);
  EXPECT_EQ(steps[1].sample, m.FirstSound + 1);
  EXPECT_EQ(steps[3].sample - steps[2].sample, 2u) << "decay rate 7 is rate 30";
  int sustained = steps.back().level;
  EXPECT_NEAR(sustained, 0x400, 4) << "four eighths";

  m.set({{m.ADSR2, 0x1f}}, 1);
  EXPECT_EQ(m.levels(800), curve(sustained, 0));

  // Attack rate 14 is rate 29, and a key-on starts it afresh. Sustain level 7 leaves no decay.
  m.set({{m.ADSR1, 0x8e}, {m.ADSR2, 0xe0}}, 1);
  m.set({{m.KON, 2}});
  steps = m.steps(300);
  EXPECT_EQ(steps[0].level, 32);
  EXPECT_EQ(steps[1].sample - steps[0].sample, 3u);

  m.set({{m.KOFF, 2}});
  EXPECT_EQ(m.levels(260), line(steps.back().level, -8, 0));
}

// GAIN has no sustain level, but a decay under it still ends when the level matches the top bits of GAIN,
// and that decides which rate the envelope falls at once ADSR is back.
TEST(DspEnvelope, ADecayHandedToGainMayComeBackASustain) {
  // From a decay at rate 16 to a sustain at rate 31, by way of a GAIN of 0x80 or of 0x7f0.
  auto fallsBack = [](int gain, int level) {
    EnvelopeBench m(0x8f, 0x1f, gain);
    m.levels(20);
    m.set({{m.ADSR1, 0x0f}}, 1);
    EXPECT_EQ(m.levels(20), std::vector{level});
    m.set({{m.ADSR1, 0x8f}}, 1);
    return m.levels(200);
  };
  EXPECT_EQ(fallsBack(0x08, 0x80), curve(0x80, 0)) << "a sustain";
  EXPECT_LT(fallsBack(0x7f, 0x7f0).size(), 5u) << "still a decay";
}

TEST(DspEnvelope, TheResetFlagSilencesAVoiceAtOnceAndForGood) {
  EnvelopeBench m(0, 0, 0x7f);
  EXPECT_EQ(m.levels(20), std::vector{0x7f0});
  m.set({{m.FLG, 0xa0}});
  EXPECT_EQ(m.levels(4), std::vector{0});
  m.set({{m.FLG, 0x20}});
  EXPECT_TRUE(m.levels(20).empty());
}

}  // namespace
}  // namespace Tests
