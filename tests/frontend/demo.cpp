// The demo cartridge, played through the built library as a newcomer would play it.
#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <utility>

#include "tests/support/player.hpp"

namespace Tests {
namespace {

namespace Joypad = Tools::Joypad;

constexpr uint FadeInFrames = 30;

// Each test begins with the demo booted and its fade-in run. The positions of pixels in the tests
// hold only for the 256x224 picture set here.
struct Demo : testing::Test, Player {
  Demo() { start(); }

  // The option is set before the boot. The noise test calls this a second time, after unload() and
  // with another seed.
  void start() {
    setOption("tovik_sfc_internal_resolution", "256x224");
    boot(built("demo.sfc"));
    run(FadeInFrames);
  }

  struct Point {
    int x, y;
  };

  // The tip of the boat's pennant, which has the only bright red in the picture.
  Point pennant() const {
    // The search goes row by row from the top left, so it finds the highest red pixel and, within
    // its row, the leftmost.
    auto red = std::ranges::find_if(frame.pixels, [](uint32 colour) {
      return byte(colour, 2) > 0xe0 && byte(colour, 1) < 0x60 && byte(colour, 0) < 0x58;
    });
    EXPECT_NE(red, frame.pixels.end());
    int index = red - frame.pixels.begin();
    // In a picture 256 wide, index 1000 is x = 232, y = 3.
    return {index % int(frame.width), index / int(frame.width)};
  }

  // Gives the way the pennant went, with x growing to the right and y downwards. It includes the
  // 40 frames after the buttons are released.
  Point sail(const std::set<uint>& buttons) {
    Point from = pennant();
    hold(0, buttons);
    run(25);
    hold(0, {});
    run(40);
    return {pennant().x - from.x, pennant().y - from.y};
  }

  // The amplitude of one frequency in the left channel, over a fifth of a second.
  double strength(double hertz, double seconds) const {
    // At 44100 Hz a fifth of a second is 8820 samples, in which 440 Hz makes 88 whole turns. The
    // samples of left and right alternate, hence the doubled index below; at() throws if the
    // recording is too short.
    uint first = seconds * av.sampleRate, count = av.sampleRate / 5;
    std::complex<double> sum;
    for (uint n = 0; n < count; n++) {
      double angle = 2 * std::numbers::pi * hertz * n / av.sampleRate;
      sum += std::polar(1.0, angle) * double(samples.at(2 * (first + n)));
    }
    // Summing against a turning unit vector finds the frequency whatever its phase, and 2 / count
    // scales the sum to the amplitude of a sine.
    return 2 * std::abs(sum) / count;
  }
};

TEST_F(Demo, TheTitleStandsStillOverAMovingLakeAtDusk) {
  Tools::Frame before = frame;
  EXPECT_GT(byte(frame.pixel(0, 0), 0), byte(frame.pixel(0, 0), 2)) << "the top of the sky is blue";
  EXPECT_GT(byte(frame.pixel(184, 112), 1), 0xe0) << "the sun shines";

  run(32);
  // Counts the pixels of row y, from left up to but not including right, that differ from the
  // earlier frame.
  auto changes = [&](uint left, uint right, uint y) {
    uint count = 0;
    for (uint x = left; x < right; x++) count += frame.pixel(x, y) != before.pixel(x, y);
    return count;
  };
  EXPECT_GT(byte(frame.pixel(62, 36), 2), 0xe0);
  EXPECT_EQ(changes(55, 72, 36), 0u) << "the bar of the t";
  for (uint y : {120, 150, 180, 215}) EXPECT_GT(changes(0, 100, y), 0u) << y;
}

TEST_F(Demo, ThePadSailsTheBoat) {
  // Without buttons the boat must keep its x, so that the distances below can be put down to the
  // pad.
  EXPECT_EQ(sail({}).x, 0);
  Point outward = sail({Joypad::Right, Joypad::Down});
  EXPECT_GT(outward.x, 20);
  EXPECT_GT(outward.y, 10);
  Point back = sail({Joypad::Left, Joypad::Up});
  EXPECT_LT(back.x, -20);
  EXPECT_LT(back.y, -10);
}

TEST_F(Demo, TheTuneOpensInTuneAndDoesNotClip) {
  run(150);
  auto first = std::ranges::find_if(samples, [](int16 sample) { return sample != 0; });
  // The index counts both channels, so it is halved: 8820 is pair 4410, or 0.1 seconds.
  double opening = (first - samples.begin()) / 2 / av.sampleRate;

  constexpr double Quaver = 9.0 / 32;
  const double semitone = std::exp2(1.0 / 12);
  // A4, D5, F#5 and A5, with the quavers on which they fall.
  for (auto [quaver, hertz] : {std::pair(0, 440.0), {2, 587.3}, {3, 740.0}, {5, 880.0}}) {
    // A quaver lasts 0.28125 seconds. Starting 0.04 after the beat, the window of 0.2 seconds
    // closes before the next quaver begins.
    double when = opening + quaver * Quaver + 0.04;
    EXPECT_GT(strength(hertz, when), 500) << hertz;
    EXPECT_GT(strength(hertz, when), 3 * strength(hertz * semitone, when)) << hertz;
  }
  EXPECT_LT(std::ranges::max(samples), 30000);
  EXPECT_GT(std::ranges::min(samples), -30000);
}

TEST_F(Demo, PowerOnNoiseReachesNeitherPictureNorSound) {
  run(30);
  Tools::Frame picture = frame;
  // Taking the samples also empties the recording, so that the second run is compared from its own
  // start.
  auto sound = std::exchange(samples, {});
  unload();
  seed = 7;
  start();
  run(30);
  EXPECT_TRUE(frame == picture);
  EXPECT_TRUE(samples == sound);
}

}  // namespace
}  // namespace Tests
