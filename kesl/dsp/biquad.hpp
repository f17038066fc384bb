// One second-order section of a recursive filter, in transposed direct form II.
// It is designed by the bilinear transform, pre-warped so that the cutoff falls exactly where it is asked.
#pragma once

#include "kesl/primitives.hpp"

namespace kesl::DSP::IIR {

// The filtering alone. Samples may be vectors of doubles, whose lanes are then filtered side by side.
template <typename Sample>
struct Section {
  Sample process(Sample in) {
    Sample out = a0 * in + z1;
    z1 = a1 * in + z2 - b1 * out;
    z2 = a2 * in - b2 * out;
    return out;
  }

  // The same response in every lane, at rest.
  template <typename Lanes>
  Section<Lanes> widened() const {
    Lanes one = Lanes{} + 1.0;
    return {one * a0, one * a1, one * a2, one * b1, one * b2};
  }

  Sample a0{}, a1{}, a2{};  // feed-forward
  Sample b1{}, b2{};        // feedback
  Sample z1{}, z2{};        // delay terms
};

struct Biquad : Section<double> {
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

private:
  Design _design;
};

}  // namespace kesl::DSP::IIR
