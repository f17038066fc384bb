/*
 * Measures the gain of a biquad filter at zero, at its cutoff and at half the sampling rate, and
 * compares it with the values expected of each response type.
 */
#include "kesl/dsp/biquad.hpp"

#include <complex>
#include <gtest/gtest.h>
#include <numbers>

namespace Tests {
namespace {

using kesl::DSP::IIR::Biquad;
using enum Biquad::Type;

constexpr double Rate = 48000, Cutoff = 3000, Quality = 2;

// The gain at one frequency, from the Fourier transform of the impulse response.
double gainAt(Biquad filter, double frequency) {
  std::complex<double> sum;
  for (int n = 0; n < 4000; n++) {
    // The input is 1 once and 0 from then on. By the end of the 4000 samples the ringing has faded
    // far below the tolerance of 1e-9.
    sum += filter.process(n == 0) * std::polar(1.0, -2 * std::numbers::pi * frequency / Rate * n);
  }
  return std::abs(sum);
}

TEST(Biquad, EachResponseHasTheGainsOfItsAnalogueModel) {
  // 20 dB is a gain of 10. Halfway up the shelf the gain is the root mean square of 1 and 10,
  // about 7.1.
  const double shelfMiddle = std::sqrt((1 + 10.0 * 10.0) / 2);
  const struct {
    Biquad::Type type;
    double decibels, atZero, atCutoff, atNyquist;
  } cases[] = {
      {LowPass, 0, 1, Quality, 0},
      {LowPass, -20, 1, Quality, 0},
      {HighPass, 0, 0, Quality, 1},
      {BandPass, 0, 0, 1, 0},
      {Notch, 0, 1, 0, 1},
      {Peak, 20, 1, 10, 1},
      {Peak, -20, 1, 0.1, 1},
      {LowShelf, 20, 10, shelfMiddle, 1},
      {LowShelf, -20, 0.1, 1 / shelfMiddle, 1},
      {HighShelf, 20, 1, shelfMiddle, 10},
      {HighShelf, -20, 1, 1 / shelfMiddle, 0.1},
  };
  Biquad filter;
  for (auto& expected : cases) {
    SCOPED_TRACE(&expected - cases);
    filter.process(1.0);  // a reset must forget this
    filter.reset(expected.type, Cutoff, Rate, Quality, expected.decibels);
    // `gainAt` works on a copy, so each measurement starts from the state just after the reset.
    EXPECT_NEAR(gainAt(filter, 0), expected.atZero, 1e-9);
    EXPECT_NEAR(gainAt(filter, Cutoff), expected.atCutoff, 1e-9);
    EXPECT_NEAR(gainAt(filter, Rate / 2), expected.atNyquist, 1e-9);
  }
}

}  // namespace
}  // namespace Tests
