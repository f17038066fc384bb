// One source of sound on its way to the mixer. A chip writes frames at its own rate; each channel is
// filtered, resampled to the mixer's rate by cubic interpolation, and queued for up to 20 ms.
#pragma once

#include "emulator/emulator.hpp"
#include "kesl/dsp/biquad.hpp"
#include "kesl/maybe.hpp"
#include "kesl/queue.hpp"
#include "kesl/vector.hpp"

namespace Emulator {

// Channels go through the arithmetic two at a time, which costs the host no more than one.
using SamplePair [[gnu::vector_size(16)]] = double;

struct Filter {
  enum class Order : uint { First, Second };
  enum class Type : uint { LowPass, HighPass };

  struct OnePole {
    void reset(Type type, double cutoffFrequency, double samplingFrequency);
    SamplePair process(SamplePair in) { return z = in * a + z * b; }

    SamplePair a{}, b{}, z{};
  };

  SamplePair process(SamplePair in) {
    return order == Order::First ? onePole.process(in) : biquad.process(in);
  }

  Order order = Order::First;
  OnePole onePole;
  DSP::IIR::Section<SamplePair> biquad;
};

struct Stream {
  void reset(uint channels, double inputFrequency, double outputFrequency);

  // Restarts the resampler and drops what is queued. Filters keep the rate that they were designed for.
  void setFrequency(double inputFrequency, maybe<double> outputFrequency = {});
  double frequency() const { return _inputFrequency; }

  // The passes of a second-order filter together make one Butterworth filter.
  void addFilter(Filter::Order order, Filter::Type type, double cutoffFrequency, uint passes = 1);

  // For the chip: one sample a channel. Whatever can then be mixed reaches the platform at once.
  void write(const double* samples);

  // For the mixer. `read` gives one sample a channel and returns their number.
  bool pending() const { return !_pairs.empty() && _pairs[0].ring.pending(); }
  uint read(double* samples);

  // What the next samples depend on: the filters' memories, the resampler's place and what waits in the ring.
  // The rates and the filters' designs belong to the chip that made the stream, and are not held.
  void serialize(serializer&);

private:
  struct ChannelPair {
    void push(SamplePair sample);
    SamplePair interpolate(double mu) const;

    uint first = 0, second = 0;  // an odd channel out is paired with itself
    vector<Filter> filters;
    SamplePair history[4] = {};  // oldest first
    queue<SamplePair> ring;
  };

  void resample();

  uint _channels = 0;
  vector<ChannelPair> _pairs;
  double _inputFrequency = 0.0;
  double _outputFrequency = 0.0;

  // In input samples: the distance between outputs, and how far past history[1] the next one lies.
  double _step = 0.0;
  double _position = 0.0;
};

}  // namespace Emulator
