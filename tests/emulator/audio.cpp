#include "emulator/audio.hpp"

#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/emulator/recorder.hpp"

namespace Tests {
namespace {

using namespace Emulator;

struct Mixer : Recorder {
  Mixer() {
    audio = {};
    audio.reset(2, 44100);
  }

  static void write(Stream& stream, uint count, double left, double right = 0.0) {
    const double frame[] = {left, right};
    while (count--) stream.write(frame);
  }

  void expectLast(double left, double right) {
    EXPECT_NEAR(sound.back()[0], left, 1e-12);
    EXPECT_NEAR(sound.back()[1], right, 1e-12);
  }

  // The amplitude with which a sine wave comes through a filter.
  double gain(Filter::Order order, Filter::Type type, double cutoff, uint passes, double frequency) {
    audio.reset();
    auto stream = audio.createStream(1, 44100);
    stream->addFilter(order, type, cutoff, passes);
    for (uint n = 0; n < 8820; n++)
      write(*stream, 1, 0.5 * std::sin(2 * std::numbers::pi * frequency * n / 44100));
    double power = 0.0;
    for (uint n = 1; n <= 4410; n++) power += std::pow(sound[sound.size() - n][0], 2) / 4410;
    return std::sqrt(2 * power) / 0.5;
  }
};

TEST_F(Mixer, ResamplingKeepsRateAndPitchAndLagsTwoSamples) {
  for (double rate : {32040.0, 2097152.0}) {
    audio.reset();
    sound.clear();
    auto wave = [&](double time) { return std::sin(2 * std::numbers::pi * 100 * time); };
    auto stream = audio.createStream(2, rate);
    for (uint n = 0; n < rate / 10; n++) write(*stream, 1, wave(n / rate), -wave(n / rate));
    ASSERT_NEAR(sound.size(), 4410, 1);
    for (uint n = 5; n < sound.size(); n++) {
      ASSERT_NEAR(sound[n][0], wave(n / 44100.0 - 2 / rate), 0.003) << n;
      ASSERT_NEAR(sound[n][1], -sound[n][0], 1e-12);
    }
  }
}

TEST_F(Mixer, InterpolationIsCubic) {
  auto stream = audio.createStream(1, 44100 / 4);
  write(*stream, 1, 1.0);
  // mu^3 - mu^2 at each quarter.
  const double expected[] = {0, -3.0 / 64, -8.0 / 64, -9.0 / 64, 0};
  ASSERT_EQ(sound.size(), std::size(expected));
  for (uint n = 0; n < sound.size(); n++) EXPECT_DOUBLE_EQ(sound[n][0], expected[n]);
}

TEST_F(Mixer, FiltersHaveTheirDesignedGains) {
  using enum Filter::Order;
  using enum Filter::Type;
  const double halfPower = std::sqrt(0.5);
  EXPECT_NEAR(gain(First, LowPass, 1000, 1, 1000), halfPower, 1e-6);
  EXPECT_NEAR(gain(First, LowPass, 1000, 2, 1000), 0.5, 1e-6);
  EXPECT_NEAR(gain(Second, LowPass, 1000, 3, 1000), halfPower, 1e-6);
  EXPECT_NEAR(gain(Second, LowPass, 1000, 3, 2000), 1.0 / 64, 1e-3);
  EXPECT_NEAR(gain(Second, HighPass, 1000, 2, 500), 1.0 / 16, 1e-3);
  // With its pole at -(3 - sqrt 8), the one-pole high-pass lets sqrt(1/2) through even at low frequencies.
  EXPECT_NEAR(gain(First, HighPass, 20, 1, 20), halfPower, 1e-4);
}

TEST_F(Mixer, FramesWaitForEveryStreamAndMonoFeedsBothSides) {
  auto stereo = audio.createStream(2, 44100);
  auto mono = audio.createStream(1, 44100);
  write(*stereo, 20, 0.25, -0.5);
  EXPECT_TRUE(sound.empty());
  write(*mono, 10, 0.125);
  EXPECT_EQ(sound.size(), 11u);
  expectLast(0.375, -0.375);

  EXPECT_TRUE(stereo->pending());
  audio.setFrequency(48000);
  EXPECT_FALSE(stereo->pending());

  audio.reset();
  write(*mono, 10, 0.125);
  EXPECT_EQ(sound.size(), 11u);
}

TEST_F(Mixer, AnOddNumberOfChannelsKeepsEachInItsPlace) {
  audio.reset(4);
  auto stream = audio.createStream(3, 44100);
  const double frame[] = {0.125, 0.25, 0.5};
  for (uint n = 0; n < 4; n++) stream->write(frame);
  for (uint channel = 0; channel < 4; channel++)
    EXPECT_NEAR(sound.back()[channel], frame[channel % 3], 1e-12);
}

TEST_F(Mixer, VolumeComesBeforeClippingAndBalanceAfter) {
  auto stream = audio.createStream(2, 44100);
  audio.setVolume(2.0);
  audio.setBalance(0.5);
  write(*stream, 5, 0.75, -0.25);
  expectLast(0.5, -0.5);
  audio.setBalance(-0.75);
  write(*stream, 5, 0.25, -0.75);
  expectLast(0.5, -0.25);
}

TEST_F(Mixer, ReverbEchoesAnEighthAfterEachDelay) {
  audio.setReverb(true);
  audio.reset();
  auto stream = audio.createStream(2, 44100);
  write(*stream, 1, 1.0);
  write(*stream, 10000, 0.0);
  const uint start = 2;
  EXPECT_DOUBLE_EQ(sound[start][0], 1.0);
  for (uint delay : {1229, 1559, 1907, 4057, 8117, 8311, 9931}) {
    EXPECT_NEAR(sound[start + delay][0], 0.125, 0.01) << delay;
    EXPECT_NEAR(sound[start + delay][1], 0.0, 1e-12);
  }
  EXPECT_NEAR(sound[start + 2 * 1229][0], 1.0 / 64, 1e-12);
}

// The Game Boy's output stage, worked out one frame at a time: each sample through the one-pole and then the
// three Butterworth passes, and a cubic through the last four whenever the resampler's position is due.
struct OutputStage {
  OutputStage(double input, double output) : step(input / output) {
    onePole.reset(Filter::Type::HighPass, 20.0, input);
    for (uint pass = 0; pass < 3; pass++) {
      DSP::IIR::Biquad design;
      double quality = -0.5 / std::cos((2.0 * 3 + pass + 0.5) * std::numbers::pi / (2.0 * 3));
      design.reset(DSP::IIR::Biquad::Type::LowPass, 20000.0, input, quality);
      biquads[pass] = design.widened<SamplePair>();
    }
  }

  void restart(double input, double output) {
    step = input / output;
    position = 0.0;
    for (SamplePair& sample : history) sample = SamplePair{};
  }

  void write(double left, double right, std::vector<std::vector<double>>& sound) {
    SamplePair sample = onePole.process(SamplePair{left, right} + 1e-25);
    for (auto& biquad : biquads) sample = biquad.process(sample);
    for (uint index = 0; index < 3; index++) history[index] = history[index + 1];
    history[3] = sample;
    for (; position <= 1.0; position += step) {
      double mu = position;
      SamplePair a = history[3] - history[2] - history[0] + history[1];
      SamplePair b = history[0] - history[1] - a;
      SamplePair c = history[2] - history[0];
      SamplePair out = c * mu + (b * mu * mu + a * mu * mu * mu) + history[1];
      sound.push_back({out[0], out[1]});
    }
    position -= 1.0;
  }

  double step, position = 0.0;
  Filter::OnePole onePole;
  DSP::IIR::Section<SamplePair> biquads[3];
  SamplePair history[4] = {};
};

// Runs of frames of any length, through a saved state and across a change of rate, give the very samples that
// the filters and the resampler give one frame at a time.
TEST_F(Mixer, FramesWrittenInRunsComeOutAsWrittenOneByOne) {
  for (double rate : {2147727.0, 42000.0}) {
    audio.reset();
    sound.clear();
    auto stream = audio.createStream(2, rate);
    stream->addFilter(Filter::Order::First, Filter::Type::HighPass, 20.0, 1);
    stream->addFilter(Filter::Order::Second, Filter::Type::LowPass, 20000.0, 3);
    OutputStage reference(rate, 44100);
    std::vector<std::vector<double>> expected;

    // A square wave with a little noise on it, and a right side that differs now and then.
    uint32_t noise = 1;
    uint n = 0;
    auto run = [&](uint count) {
      std::vector<double> frames;
      for (uint index = 0; index < count; index++, n++) {
        noise = noise * 1103515245 + 12345;
        double left = (n / 700 % 2 ? 0.25 : -0.25) + (noise >> 16) / 1048576.0, right = n % 3 ? left : -left;
        frames.insert(frames.end(), {left, right});
        reference.write(left, right, expected);
      }
      stream->write(frames);
    };

    for (uint count : {1u, 127u, 128u, 129u, 1000u, 3u}) run(count);
    serializer saved(1024);
    stream->serialize(saved);
    OutputStage referenceSaved = reference;
    run(77);
    serializer loading(saved.data(), saved.size());
    stream->serialize(loading);
    reference = referenceSaved;
    run(300);

    stream->setFrequency(rate / 3);
    reference.restart(rate / 3, 44100);
    for (uint count : {1u, 255u, 2000u}) run(count);

    ASSERT_GT(expected.size(), 50u);
    ASSERT_EQ(sound.size(), expected.size());
    for (uint index = 0; index < sound.size(); index++) {
      ASSERT_EQ(sound[index][0], expected[index][0]) << rate << " " << index;
      ASSERT_EQ(sound[index][1], expected[index][1]) << rate << " " << index;
    }
  }
}

// Silence written at once leaves every sample and every byte of the stream's state as silence written one
// frame at a time: after a sound, while its last samples are still in the history, behind a filter, and at
// rates on either side of the mixer's.
TEST_F(Mixer, SilenceWrittenAtOnceComesOutAsWrittenFrameByFrame) {
  struct Case {
    double rate;
    bool filtered;
  };
  for (Case test : {Case{44100, false}, Case{32000, false}, Case{96000, false}, Case{32000, true}}) {
    auto play = [&](bool atOnce) {
      audio.reset();
      sound.clear();
      auto stream = audio.createStream(2, test.rate);
      if (test.filtered) stream->addFilter(Filter::Order::First, Filter::Type::HighPass, 20.0, 1);
      for (uint count : {1u, 3u, 200u, 128u, 129u, 1000u}) {
        write(*stream, 2, 0.5, -0.25);
        for (uint repeat : {0, 1}) {
          if (atOnce) stream->writeSilence(count + repeat);
          if (!atOnce) write(*stream, count + repeat, 0.0, 0.0);
        }
      }
      serializer state(1 << 16);
      stream->serialize(state);
      return std::pair{sound, std::vector<uint8_t>(state.data(), state.data() + state.size())};
    };
    auto [frames, state] = play(false);
    auto [framesAtOnce, stateAtOnce] = play(true);
    ASSERT_EQ(framesAtOnce.size(), frames.size()) << test.rate;
    for (uint index = 0; index < frames.size(); index++) {
      for (uint side : {0, 1}) {
        ASSERT_EQ(std::bit_cast<uint64_t>(framesAtOnce[index][side]),
                  std::bit_cast<uint64_t>(frames[index][side]))
            << test.rate << " " << index;
      }
    }
    EXPECT_EQ(stateAtOnce, state) << test.rate;
  }
}

// The mixer may be left to take silence all at once, but not at the cost of a single frame: the platform gets
// what it gets from silence written frame by frame, and both streams end as they would, whether the other
// stream is behind, so that the ring overflows, or ahead of it by a little, by nearly a ring and by a whole
// one.
TEST_F(Mixer, SilenceAtOnceMeetsTheOtherStreamsAsFramesWould) {
  const struct { uint ahead, silence; } cases[] = {{0, 2000}, {5, 800}, {300, 1000}, {881, 1500}};
  for (const auto& each : cases) {
    uint ahead = each.ahead, silence = each.silence;
    auto run = [&](bool atOnce) {
      audio.reset();
      sound.clear();
      auto tone = audio.createStream(2, 44100);
      auto quiet = audio.createStream(2, 44100);
      uint n = 0;
      auto play = [&](uint count) {
        for (; count; count--, n++) write(*tone, 1, std::sin(n * 0.1), std::cos(n * 0.1));
      };
      auto hush = [&](uint count) {
        if (atOnce) {
          quiet->writeSilence(count);
        } else {
          write(*quiet, count, 0.0, 0.0);
        }
      };
      // Until the history holds nothing else, silence goes through the arithmetic like any sound.
      hush(8);
      play(8 + ahead);
      hush(silence);
      play(300);
      serializer state(1 << 17);
      tone->serialize(state);
      quiet->serialize(state);
      return std::pair{sound, std::vector<uint8_t>(state.data(), state.data() + state.size())};
    };
    auto [frames, state] = run(false);
    auto [framesAtOnce, stateAtOnce] = run(true);
    ASSERT_GT(frames.size(), 200u) << ahead;
    EXPECT_EQ(framesAtOnce, frames) << ahead;
    EXPECT_EQ(stateAtOnce, state) << ahead;
  }
}

}  // namespace
}  // namespace Tests
