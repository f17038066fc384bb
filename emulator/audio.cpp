#include "emulator/audio.hpp"

#include <algorithm>

#include "emulator/platform.hpp"

namespace Emulator {

// Built before the machines' globals and destroyed after them.
[[gnu::init_priority(101)]] Audio audio;

void Audio::reset(maybe<uint> channels, maybe<double> frequency) {
  _interface = nullptr;
  if (channels) _channels = std::min(channels.get(), MaximumChannels);
  if (frequency) _frequency = frequency.get();
  _streams.reset();
  _stereo = _channels == 2;
  _reverbLines.reset();
  setReverb(_reverb);
}

void Audio::setFrequency(double frequency) {
  _frequency = frequency;
  for (auto& stream : _streams) stream->setFrequency(stream->frequency(), frequency);
}

void Audio::setReverb(bool enabled) {
  _reverb = enabled;
  if (enabled) _reverbLines.resize(_channels);
}

shared_pointer<Stream> Audio::createStream(uint channels, double frequency) {
  shared_pointer<Stream> stream{new Stream};
  stream->reset(std::min(channels, MaximumChannels), frequency, _frequency);
  _streams.append(stream);
  _stereo = _stereo && (channels == 1 || channels == 2);
  return stream;
}

void Audio::serialize(serializer& s) {
  for (auto& stream : _streams) stream->serialize(s);
}

void Audio::process() {
  bool pairwise = _stereo && !_reverb;
  while (pending()) {
    if (pairwise) {
      mixStereo();
    } else {
      mixFrame();
    }
  }
}

bool Audio::pending() const {
  for (auto& stream : _streams) {
    if (!stream->pending()) return false;
  }
  return !_streams.empty();
}

// The mixer is asked after every output of every stream, and mostly finds one with nothing yet. This, with
// room for every channel, is kept out of the way of the asking.
[[gnu::noinline]] void Audio::mixFrame() {
  double frame[MaximumChannels] = {};
  for (auto& stream : _streams) stream->mix(frame, _channels);

  for (uint channel = 0; channel < _channels; channel++) {
    frame[channel] = std::clamp(frame[channel] * _volume, -1.0, 1.0);
    if (_reverb) frame[channel] = _reverbLines[channel].process(frame[channel]);
  }
  deliver(frame);
}

// Both sides at once, through the same operations on the same values as one at a time.
void Audio::mixStereo() {
  SamplePair frame{};
  for (auto& stream : _streams) frame += stream->mixPair();
  frame *= _volume;
  SamplePair low = SamplePair{} - 1.0, high = SamplePair{} + 1.0;
  frame = frame < low ? low : frame;
  frame = high < frame ? high : frame;

  double sides[] = {frame[0], frame[1]};
  deliver(sides);
}

// The balance turns one side down.
void Audio::deliver(double* frame) {
  if (_channels == 2) {
    if (_balance < 0.0) frame[1] *= 1.0 + _balance;
    if (_balance > 0.0) frame[0] *= 1.0 - _balance;
  }
  platform->audioSample(frame, _channels);
}

double Audio::Reverb::process(double sample) {
  double mean = sample * 0.125;
  for (uint delay : Delays) mean += line[uint14(position - delay)] * 0.125;
  line[position++] = mean;
  return mean * 8.0;
}

}  // namespace Emulator
