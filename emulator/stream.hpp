// One source of sound on its way to the mixer. A chip writes frames at its own rate; each channel is
// filtered, resampled to the mixer's rate by cubic interpolation, and queued for up to 20 ms.
#pragma once

#include "emulator/emulator.hpp"
#include "kesl/dsp/biquad.hpp"
#include "kesl/maybe.hpp"
#include "kesl/queue.hpp"
#include "kesl/vector.hpp"

namespace Emulator {

struct Filter {
  enum class Order : uint { First, Second };
  enum class Type : uint { LowPass, HighPass };

  struct OnePole {
    void reset(Type type, double cutoffFrequency, double samplingFrequency);
    double process(double in) { return z = in * a + z * b; }

    double a = 0.0, b = 0.0, z = 0.0;
  };

  double process(double in) { return order == Order::First ? onePole.process(in) : biquad.process(in); }

  Order order = Order::First;
  OnePole onePole;
  DSP::IIR::Biquad biquad;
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
  bool pending() const { return !_channels.empty() && _channels[0].ring.pending(); }
  uint read(double* samples);

private:
  struct Channel {
    void push(double sample);
    double interpolate(double mu) const;

    vector<Filter> filters;
    double history[4] = {};  // oldest first
    queue<double> ring;
  };

  vector<Channel> _channels;
  double _inputFrequency = 0.0;
  double _outputFrequency = 0.0;

  // In input samples: the distance between outputs, and how far past history[1] the next one lies.
  double _step = 0.0;
  double _position = 0.0;
};

}  // namespace Emulator
