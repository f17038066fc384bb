#include "emulator/stream.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "emulator/audio.hpp"

namespace Emulator {

namespace {

constexpr double RingSeconds = 0.02;

// Keeps silence from decaying into denormal numbers in the filters, which are very slow to compute with.
constexpr double DenormalGuard = 1e-25;

// Below this, a double holds every multiple of its own last place up to itself, 1 among them.
constexpr double ExactCountdown = 0x1p52;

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
    std::ranges::fill(pair.window, SamplePair{});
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

void Stream::write(std::span<const double> frames) {
  for (uint offset = 0; offset < frames.size();) {
    uint count = std::min<uint>(BatchFrames, (frames.size() - offset) / _channels);
    if (!count) return;
    writeBatch(&frames[offset], count);
    offset += count * _channels;
  }
}

// A batch of one, without the batch's loops: the same operations on the same values.
void Stream::write(const double* samples) {
  for (ChannelPair& pair : _pairs) pair.filter(samples, _channels, 1);
  if (_position <= 1.0) _position = resample(0, _position);
  _position -= 1.0;
  dropFrames(1);
}

// A filter's memory depends only on its own earlier inputs, so running each filter over the whole batch
// before the next does the same operations on the same values as running each sample through all of them:
// every result is the same to the last bit. The resampler then looks at the samples in the order they came.
void Stream::writeBatch(const double* frames, uint count) {
  for (ChannelPair& pair : _pairs) pair.filter(frames, _channels, count);
  advance(count, [this](uint frame, double position) { return resample(frame, position); });
  dropFrames(count);
}

// The history moves down over itself, lowest first, with the newest frames at its end.
void Stream::dropFrames(uint count) {
  for (ChannelPair& pair : _pairs) {
    for (uint index = 0; index < HistorySize; index++) pair.window[index] = pair.window[count + index];
  }
}

// The Game Boy writes some fifty frames for each one that comes out.
// Each frame takes 1 from the position, and an output falls due when it is no more than 1. Taking 1 from a
// number between 1 and 2^52 is exact, so the frames up to the next output can be counted off at once; up to
// 2, that is the next frame.
void Stream::advance(uint count, auto resample) {
  double position = _position;
  for (uint frame = 0; frame < count;) {
    if (position <= 1.0) position = resample(frame, position);
    uint frames = 1;
    if (count - frame > 1 && position > 2.0 && position < ExactCountdown) {
      frames = uint(std::min(double(count - frame), std::ceil(position - 1.0)));
    }
    position -= frames;
    frame += frames;
  }
  _position = position;
}

// Silence enters a stream without filters as the denormal guard alone. Once the history holds nothing else,
// every cubic through it is that value again, whatever the position, as its differences are all zero; and the
// history stays as it is. So the outputs can be queued as they are, without the arithmetic, and still be the
// same to the last bit.
void Stream::writeSilence(uint count) {
  if (!holdsSilence()) {
    static constexpr double Silence[Audio::MaximumChannels * BatchFrames] = {};
    for (uint left = count; left;) {
      uint frames = std::min(left, BatchFrames);
      writeBatch(Silence, frames);
      left -= frames;
    }
    return;
  }

  // The mixer takes all that it can whenever it is asked, and nothing else reaches any stream until this one
  // returns. Once it has been asked, either this stream's ring is empty, and then fewer outputs than the ring
  // holds cannot overflow it while they wait; or another stream's is, and the mixer could take nothing more
  // anyway. So from then on, or from the start if the ring is empty, outputs wait for the mixer, and still
  // reach the platform as the same frames in the same order.
  double step = _step;
  std::span<ChannelPair> pairs = pairsInPlace();
  uint capacity = pairs.empty() ? 0 : pairs[0].ring.capacity();
  bool waits = !pending();
  uint waiting = 0;
  advance(count, [&](uint, double position) {
    uint outputs = 0;
    for (double next = position; next <= 1.0; next += step) outputs++;
    if (waiting && waiting + outputs >= capacity) {
      audio.process();
      waiting = 0;
    }
    for (; position <= 1.0; position += step) {
      for (ChannelPair& pair : pairs) pair.ring.write(SamplePair{DenormalGuard, DenormalGuard});
    }
    if (waits) {
      waiting += outputs;
    } else {
      audio.process();
      waits = true;
    }
    return position;
  });
  if (waiting) audio.process();
}

bool Stream::holdsSilence() const {
  auto silent = [](SamplePair sample) { return sample[0] == DenormalGuard && sample[1] == DenormalGuard; };
  return std::ranges::all_of(_pairs, [&](const ChannelPair& pair) {
    return pair.filters.empty() && std::ranges::all_of(std::span(pair.window, HistorySize), silent);
  });
}

[[gnu::noinline]] double Stream::resample(uint frame, double position) {
  double step = _step;
  std::span<ChannelPair> pairs = pairsInPlace();
  for (; position <= 1.0; position += step) {
    for (ChannelPair& pair : pairs) pair.ring.write(interpolate(&pair.window[frame + 1], position));
  }
  audio.process();
  return position;
}

void Stream::mix(double* frame, uint channels) {
  // A stereo stream into a stereo mix, as nearly always: each side takes its own.
  if (_channels == 2 && channels == 2) {
    SamplePair sample = _pairs[0].ring.read();
    frame[0] += sample[0];
    frame[1] += sample[1];
    return;
  }

  double samples[Audio::MaximumChannels];
  for (ChannelPair& pair : _pairs) {
    SamplePair sample = pair.ring.read();
    samples[pair.first] = sample[0];
    samples[pair.second] = sample[1];
  }
  for (uint channel = 0, source = 0; channel < channels; channel++) {
    frame[channel] += samples[source];
    if (++source == _channels) source = 0;
  }
}

// A frame's two channels of the pair, as they enter the first filter.
inline SamplePair Stream::ChannelPair::input(const double* frame) const {
  return SamplePair{frame[first], frame[second]} + DenormalGuard;
}

// Each filter's coefficients and memory are taken out of the structure for the loop, so that they stay in
// registers rather than being reloaded after every store to the window.
template <typename Source>
void Stream::ChannelPair::runStage(Filter& stage, uint count, Source source) {
  SamplePair* samples = &window[HistorySize];
  if (stage.order == Filter::Order::First) {
    Filter::OnePole onePole = stage.onePole;
    for (uint index = 0; index < count; index++) samples[index] = onePole.process(source(index));
    stage.onePole.z = onePole.z;
  } else {
    DSP::IIR::Section<SamplePair> biquad = stage.biquad;
    for (uint index = 0; index < count; index++) samples[index] = biquad.process(source(index));
    stage.biquad.z1 = biquad.z1;
    stage.biquad.z2 = biquad.z2;
  }
}

// A first-order filter followed by that many second-order ones, and nothing else.
bool Stream::ChannelPair::isChain(uint passes) const {
  if (filters.size() != 1 + passes || filters[0].order != Filter::Order::First) return false;
  for (uint pass = 1; pass <= passes; pass++) {
    if (filters[pass].order != Filter::Order::Second) return false;
  }
  return true;
}

// The chain of a first-order filter and then the passes of a second-order one, which is the Game Boy's output
// stage, runs as one loop with every memory in a register. Each sample still meets the filters in their
// order.
template <uint Passes>
void Stream::ChannelPair::runChain(uint count, auto source) {
  SamplePair* samples = &window[HistorySize];
  Filter::OnePole onePole = filters[0].onePole;
  std::array<DSP::IIR::Section<SamplePair>, Passes> biquads;
  for (uint pass = 0; pass < Passes; pass++) biquads[pass] = filters[1 + pass].biquad;

  for (uint index = 0; index < count; index++) {
    SamplePair sample = onePole.process(source(index));
    for (auto& biquad : biquads) sample = biquad.process(sample);
    samples[index] = sample;
  }

  filters[0].onePole.z = onePole.z;
  for (uint pass = 0; pass < Passes; pass++) {
    filters[1 + pass].biquad.z1 = biquads[pass].z1;
    filters[1 + pass].biquad.z2 = biquads[pass].z2;
  }
}

// The same loop in the host's three-operand instructions, which take a coefficient from memory without first
// copying it into a register. They round exactly as the older ones do, and nothing is fused.
#if defined(__x86_64__)
bool Stream::ChannelPair::hostHasAVX() {
  static const bool supported = __builtin_cpu_supports("avx");
  return supported;
}

[[gnu::target("avx"), gnu::flatten]] void Stream::ChannelPair::runChainAVX(const double* frames,
                                                                           uint channels, uint count) {
  runChain<3>(count, [&](uint index) { return input(&frames[index * channels]); });
}
#endif

// The first filter takes the frames straight from the chip; every later one works on the window in place.
void Stream::ChannelPair::filter(const double* frames, uint channels, uint count) {
  auto source = [&](uint index) { return input(&frames[index * channels]); };
  SamplePair* samples = &window[HistorySize];
  if (filters.empty()) {
    for (uint index = 0; index < count; index++) samples[index] = source(index);
    return;
  }
  if (isChain(3)) {
#if defined(__x86_64__)
    if (hostHasAVX()) return runChainAVX(frames, channels, count);
#endif
    return runChain<3>(count, source);
  }
  runStage(filters[0], count, source);
  for (uint stage = 1; stage < filters.size(); stage++) {
    runStage(filters[stage], count, [samples](uint index) { return samples[index]; });
  }
}

void Stream::serialize(serializer& s) {
  s(_position);
  for (ChannelPair& pair : _pairs) {
    for (Filter& filter : pair.filters) s(filter.onePole.z, filter.biquad.z1, filter.biquad.z2);
    s.array(pair.window, HistorySize);
    s(pair.ring);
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
    for (uint index = 0; index < HistorySize; index++) settle(pair.window[index]);
    pair.ring.forEachPending(settle);  // the other slots are written before they are read
  }
}

// A cubic through history[1] at mu = 0 and history[2] at mu = 1.
inline SamplePair Stream::interpolate(const SamplePair* history, double mu) {
  SamplePair a = history[3] - history[2] - history[0] + history[1];
  SamplePair b = history[0] - history[1] - a;
  SamplePair c = history[2] - history[0];
  return c * mu + (b * mu * mu + a * mu * mu * mu) + history[1];
}

}  // namespace Emulator
