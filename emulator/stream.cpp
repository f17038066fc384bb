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
  if (type == Type::LowPass) {
    b = (2 - c) - std::sqrt((2 - c) * (2 - c) - 1);
    a = 1 - b;
  } else {
    b = (-2 - c) + std::sqrt((-2 - c) * (-2 - c) - 1);
    a = 1 + b;
  }
  z = 0.0;
}

void Stream::reset(uint channels, double inputFrequency, double outputFrequency) {
  _channels.reset();
  _channels.resize(channels);
  setFrequency(inputFrequency, outputFrequency);
}

void Stream::setFrequency(double inputFrequency, maybe<double> outputFrequency) {
  _inputFrequency = inputFrequency;
  if (outputFrequency) _outputFrequency = outputFrequency.get();
  _step = _inputFrequency / _outputFrequency;
  _position = 0.0;
  for (Channel& channel : _channels) {
    std::ranges::fill(channel.history, 0.0);
    // The first write yields a sample even while the mixer has no rate.
    channel.ring.resize(uint(std::max(1.0, _outputFrequency * RingSeconds)));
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
      filter.biquad.reset(response, cutoffFrequency, _inputFrequency, butterworthQuality(pass, passes));
    }
    for (Channel& channel : _channels) channel.filters.append(filter);
  }
}

void Stream::write(const double* samples) {
  for (Channel& channel : _channels) channel.push(*samples++);

  // The Game Boy writes some fifty frames for each one that comes out; the others need not wake the mixer.
  bool produced = _position <= 1.0;
  for (; _position <= 1.0; _position += _step) {
    for (Channel& channel : _channels) channel.ring.write(channel.interpolate(_position));
  }
  _position -= 1.0;
  if (produced) audio.process();
}

uint Stream::read(double* samples) {
  for (Channel& channel : _channels) *samples++ = channel.ring.read();
  return _channels.size();
}

inline void Stream::Channel::push(double sample) {
  sample += DenormalGuard;
  for (Filter& filter : filters) sample = filter.process(sample);
  history[0] = history[1];
  history[1] = history[2];
  history[2] = history[3];
  history[3] = sample;
}

// A cubic through history[1] at mu = 0 and history[2] at mu = 1.
inline double Stream::Channel::interpolate(double mu) const {
  double a = history[3] - history[2] - history[0] + history[1];
  double b = history[0] - history[1] - a;
  double c = history[2] - history[0];
  return c * mu + (b * mu * mu + a * mu * mu * mu) + history[1];
}

}  // namespace Emulator
