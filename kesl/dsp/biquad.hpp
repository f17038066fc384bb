// One second-order section of a recursive filter, in transposed direct form II.
// It is designed by the bilinear transform, pre-warped so that the cutoff falls exactly where it is asked.
#pragma once

#include "kesl/primitives.hpp"

namespace kesl::DSP::IIR {

struct Biquad {
  enum class Type : uint { LowPass, HighPass, BandPass, Notch, Peak, LowShelf, HighShelf };

  struct Design {
    Type type = Type::LowPass;
    double cutoffFrequency = 0.0;  // the centre, for a band-pass, a notch or a peak
    double samplingFrequency = 0.0;
    double quality = 0.0;
    double gain = 0.0;
  };

  // The gain, in decibels, is for the peak and the shelves; the shelves have a fixed quality.
  void reset(Type type, double cutoffFrequency, double samplingFrequency, double quality, double gain = 0.0);

  // What the last `reset` asked for.
  const Design& design() const { return _design; }

  double process(double in) {
    double out = a0 * in + z1;
    z1 = a1 * in + z2 - b1 * out;
    z2 = a2 * in - b2 * out;
    return out;
  }

private:
  double a0 = 0.0, a1 = 0.0, a2 = 0.0;  // feed-forward
  double b1 = 0.0, b2 = 0.0;            // feedback
  double z1 = 0.0, z2 = 0.0;            // delay terms
  Design _design;
};

}  // namespace kesl::DSP::IIR
