#include "kesl/dsp/biquad.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace kesl::DSP::IIR {

namespace {

// The coefficients of 1, 1/z and 1/z^2.
struct Polynomial {
  double c0, c1, c2;
};

// The bilinear transform of an analogue polynomial, given as its s^2, s and constant terms.
Polynomial bilinear(double high, double band, double low) {
  return {high + band + low, 2 * (low - high), high - band + low};
}

}  // namespace

void Biquad::reset(Type type, double cutoffFrequency, double samplingFrequency, double quality, double gain) {
  _design = {type, cutoffFrequency, samplingFrequency, quality, gain};
  z1 = z2 = 0.0;

  double k = std::tan(std::numbers::pi * cutoffFrequency / samplingFrequency);
  double kk = k * k;
  double v = std::pow(10.0, std::abs(gain) / 20);

  bool shelf = type == Type::LowShelf || type == Type::HighShelf;
  Polynomial poles = bilinear(1, shelf ? std::numbers::sqrt2 * k : k / quality, kk);
  Polynomial zeros;
  switch (type) {
  case Type::LowPass: zeros = bilinear(0, 0, kk); break;
  case Type::HighPass: zeros = bilinear(1, 0, 0); break;
  case Type::BandPass: zeros = bilinear(0, k / quality, 0); break;
  case Type::Notch: zeros = bilinear(1, 0, kk); break;
  case Type::Peak: zeros = bilinear(1, v * k / quality, kk); break;
  case Type::LowShelf: zeros = bilinear(1, std::sqrt(2 * v) * k, v * kk); break;
  case Type::HighShelf: zeros = bilinear(v, std::sqrt(2 * v) * k, kk); break;
  default: return;
  }

  // A cut is the inverse of the boost of the same size.
  if (gain < 0 && (shelf || type == Type::Peak)) std::swap(zeros, poles);

  double norm = 1 / poles.c0;
  a0 = zeros.c0 * norm;
  a1 = zeros.c1 * norm;
  a2 = zeros.c2 * norm;
  b1 = poles.c1 * norm;
  b2 = poles.c2 * norm;
}

}  // namespace kesl::DSP::IIR
