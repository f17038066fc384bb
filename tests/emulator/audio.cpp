#include "emulator/audio.hpp"

#include <cmath>
#include <numbers>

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

}  // namespace
}  // namespace Tests
