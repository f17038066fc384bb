// One source of sound on its way to the mixer. A chip writes frames at its own rate; each channel is
// filtered, resampled to the mixer's rate by cubic interpolation, and queued for up to 20 ms.
#pragma once

#include <span>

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

  // Frames one after another, each one sample a channel: the same as writing them one at a time.
  void write(std::span<const double> frames);

  // That many frames of silence: the same as writing them, but nearly free once the stream has settled.
  void writeSilence(uint count);

  // For the mixer. `mix` adds one sample a channel to the first `channels` of a frame; a stream with fewer
  // channels than that repeats them.
  bool pending() const { return !_pairs.empty() && _pairs[0].ring.pending(); }
  void mix(double* frame, uint channels);
  // The same for a stream of one or two channels into two, as a pair to add. A lone channel is paired with
  // itself, and it is the second of the two that `mix` takes.
  SamplePair mixPair() {
    SamplePair sample = _pairs[0].ring.read();
    return _channels == 2 ? sample : SamplePair{sample[1], sample[1]};
  }

  // What the next samples depend on: the filters' memories, the resampler's place and what waits in the ring.
  // The rates and the filters' designs belong to the chip that made the stream, and are not held.
  void serialize(serializer&);

private:
  // Frames are filtered this many at a time, each filter over all of them before the next.
  static constexpr uint BatchFrames = 128;
  static constexpr uint HistorySize = 4;

  struct ChannelPair {
    void filter(const double* frames, uint channels, uint count);
    SamplePair input(const double* frame) const;
    template <typename Source>
    void runStage(Filter& stage, uint count, Source source);
    template <uint Passes>
    void runChain(uint count, auto source);
    static bool hostHasAVX();
    void runChainAVX(const double* frames, uint channels, uint count);
    bool isChain(uint passes) const;

    uint first = 0, second = 0;  // an odd channel out is paired with itself
    vector<Filter> filters;
    // The resampler's history before the batch, oldest first, then the batch's filtered samples. The four
    // that end at a sample are the history once that sample has come in.
    SamplePair window[HistorySize + BatchFrames] = {};
    queue<SamplePair> ring;
  };

  static SamplePair interpolate(const SamplePair* history, double mu);
  void writeBatch(const double* frames, uint count);
  // Moves the position over that many frames, resampling from the history that ends at each due one.
  void advance(uint count, auto resample);
  void dropFrames(uint count);
  // Taken out of the vector, whose size would otherwise be read again after every write to a ring.
  std::span<ChannelPair> pairsInPlace() { return {_pairs.data(), _pairs.size()}; }
  bool holdsSilence() const;
  // Resamples from the history that ends at `frame`, and returns the position past it.
  double resample(uint frame, double position);

  uint _channels = 0;
  vector<ChannelPair> _pairs;
  double _inputFrequency = 0.0;
  double _outputFrequency = 0.0;

  // In input samples: the distance between outputs, and how far past history[1] the next one lies.
  double _step = 0.0;
  double _position = 0.0;
};

}  // namespace Emulator
