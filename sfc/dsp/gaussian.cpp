#include "sfc/dsp/gaussian.hpp"

#include <cmath>
#include <numbers>

#include "sfc/dsp/dsp.hpp"

namespace SuperFamicom {

namespace {

// Despite its name, the curve is a sinc under a Blackman window.
double curve(uint index) {
  using std::numbers::pi;
  double k = 511.5 - index;
  double window = 0.42 + 0.5 * std::cos(2 * pi * k / 1023) + 0.08 * std::cos(4 * pi * k / 1023);
  return std::sin(pi * k / 800) / k * window;
}

std::array<int16, 512> makeGaussianTable() {
  std::array<int16, 512> table{};
  for (uint phase = 0; phase < 128; phase++) {
    const uint taps[] = {phase, 255 - phase, 256 + phase, 511 - phase};
    double sum = 0;
    for (uint index : taps) sum += curve(index);
    for (uint index : taps) table[index] = std::lround(curve(index) * 2048 / sum);
  }
  return table;
}

}  // namespace

const std::array<int16, 512> GaussianTable = makeGaussianTable();

namespace {

// The four weights of each position side by side, oldest sample first, so that one index finds them all.
std::array<std::array<int16, 4>, 256> makeWeights() {
  std::array<std::array<int16, 4>, 256> weights{};
  for (uint phase = 0; phase < 256; phase++) {
    weights[phase] = {GaussianTable[255 - phase], GaussianTable[511 - phase], GaussianTable[256 + phase],
                      GaussianTable[phase]};
  }
  return weights;
}

const std::array<std::array<int16, 4>, 256> Weights = makeWeights();

}  // namespace

int32 DSP::gaussianInterpolate(const Voice& v) {
  const std::array<int16, 4>& weight = Weights[bits(v.position, 4, 11)];
  const int32* samples = &v.ring[RingSize + v.ringPosition + (v.position >> 12)];

  // The sum of the first three taps wraps; only the last addition saturates.
  int32 sum = weight[0] * samples[0] >> 11;
  sum += weight[1] * samples[1] >> 11;
  sum += weight[2] * samples[2] >> 11;
  return clamp16(int16(sum) + (weight[3] * samples[3] >> 11)) & ~1;
}

}  // namespace SuperFamicom
