#include "emulator/stream.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "emulator/audio.hpp"

namespace Emulator {

namespace {

constexpr double RingSeconds = 0.02;

// Keeps silence from decaying into denormal numbers in the filters, which are very slow to compute with.
constexpr double DenormalGuard = 1e-25;

double butterworthQuality(uint pass, uint passes) {
  return -0.5 / std::cos((2.0 * passes + pass + 0.5) * std::numbers::pi / (2.0 * passes));
}

}  // namespace

void Filter::OnePole::reset(Type type, double cutoffFrequency, double samplingFrequency) {
  double c = std::cos(2 * std::numbers::pi * cutoffFrequency / samplingFrequency);
  bool lowPass = type == Type::LowPass;
  double pole =
      lowPass ? (2 - c) - std::sqrt((2 - c) * (2 - c) - 1) : (-2 - c) + std::sqrt((-2 - c) * (-2 - c) - 1);
  b = SamplePair{pole, pole};
  a = lowPass ? 1 - b : 1 + b;
  z = SamplePair{};
}

void Stream::reset(uint channels, double inputFrequency, double outputFrequency) {
  _channels = channels;
  _pairs.reset();
  _pairs.resize((channels + 1) / 2);
  for (uint index = 0; index < _pairs.size(); index++) {
    _pairs[index].first = 2 * index;
    _pairs[index].second = std::min(2 * index + 1, channels - 1);
  }
  setFrequency(inputFrequency, outputFrequency);
}

void Stream::setFrequency(double inputFrequency, maybe<double> outputFrequency) {
  _inputFrequency = inputFrequency;
  if (outputFrequency) _outputFrequency = outputFrequency.get();
  _step = _inputFrequency / _outputFrequency;
  _position = 0.0;
  for (ChannelPair& pair : _pairs) {
    std::ranges::fill(pair.history, SamplePair{});
    // The first write yields a sample even while the mixer has no rate.
    pair.ring.resize(uint(std::max(1.0, _outputFrequency * RingSeconds)));
  }
}

void Stream::addFilter(Filter::Order order, Filter::Type type, double cutoffFrequency, uint passes) {
  using Response = DSP::IIR::Biquad::Type;
  Response response = type == Filter::Type::LowPass ? Response::LowPass : Response::HighPass;

  for (uint pass = 0; pass < passes; pass++) {
    Filter filter;
    filter.order = order;
    if (order == Filter::Order::First) {
      filter.onePole.reset(type, cutoffFrequency, _inputFrequency);
    } else {
      DSP::IIR::Biquad design;
      design.reset(response, cutoffFrequency, _inputFrequency, butterworthQuality(pass, passes));
      filter.biquad = design.widened<SamplePair>();
    }
    for (ChannelPair& pair : _pairs) pair.filters.append(filter);
  }
}

void Stream::write(const double* samples) {
  for (ChannelPair& pair : _pairs) pair.push(SamplePair{samples[pair.first], samples[pair.second]});

  // The Game Boy writes some fifty frames for each one that comes out.
  if (_position <= 1.0) resample();
  _position -= 1.0;
}

[[gnu::noinline]] void Stream::resample() {
  for (; _position <= 1.0; _position += _step) {
    for (ChannelPair& pair : _pairs) pair.ring.write(pair.interpolate(_position));
  }
  audio.process();
}

uint Stream::read(double* samples) {
  for (ChannelPair& pair : _pairs) {
    SamplePair sample = pair.ring.read();
    samples[pair.first] = sample[0];
    samples[pair.second] = sample[1];
  }
  return _channels;
}

inline void Stream::ChannelPair::push(SamplePair sample) {
  sample += DenormalGuard;
  for (Filter& filter : filters) sample = filter.process(sample);
  history[0] = history[1];
  history[1] = history[2];
  history[2] = history[3];
  history[3] = sample;
}

void Stream::serialize(serializer& s) {
  s(_position);
  for (ChannelPair& pair : _pairs) {
    for (Filter& filter : pair.filters) s(filter.onePole.z, filter.biquad.z1, filter.biquad.z2);
    s(pair.history, pair.ring);
  }
  if (!s.loading()) return;

  // A forged state must not send the resampler on a long way round, nor give the filters and the cubic values
  // so large that they overflow. Levels lie within -1 to 1, and filters overshoot them only a little.
  if (!(_position > -1.0 && _position <= 1.0 + _step)) _position = 0.0;
  auto settle = [](SamplePair& sample) {
    for (uint lane : {0, 1})
      sample[lane] = std::isfinite(sample[lane]) ? std::clamp(sample[lane], -8.0, 8.0) : 0.0;
  };
  for (ChannelPair& pair : _pairs) {
    for (Filter& filter : pair.filters) {
      settle(filter.onePole.z);
      settle(filter.biquad.z1);
      settle(filter.biquad.z2);
    }
    for (SamplePair& sample : pair.history) settle(sample);
    for (SamplePair& sample : pair.ring.slots()) settle(sample);
  }
}

// A cubic through history[1] at mu = 0 and history[2] at mu = 1.
inline SamplePair Stream::ChannelPair::interpolate(double mu) const {
  SamplePair a = history[3] - history[2] - history[0] + history[1];
  SamplePair b = history[0] - history[1] - a;
  SamplePair c = history[2] - history[0];
  return c * mu + (b * mu * mu + a * mu * mu * mu) + history[1];
}

}  // namespace Emulator
