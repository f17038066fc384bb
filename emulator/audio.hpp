// The mixer. Whenever every stream has a frame ready it sums them, applies volume, clipping, reverb and
// balance, and hands the result to the platform. The chips' own writes drive it, inside the emulation.
#pragma once

#include "emulator/stream.hpp"
#include "kesl/shared-pointer.hpp"

namespace Emulator {

struct Interface;

struct Audio {
  static constexpr uint MaximumChannels = 16;

  // Drops the interface, every stream and the reverb's echoes. What is not given is kept.
  void reset(maybe<uint> channels = {}, maybe<double> frequency = {});

  void setInterface(Interface* interface) { _interface = interface; }
  void setFrequency(double frequency);
  void setVolume(double volume) { _volume = volume; }
  void setBalance(double balance) { _balance = balance; }
  void setReverb(bool enabled);

  // A stream that stops writing holds up all the others.
  shared_pointer<Stream> createStream(uint channels, double frequency);

  void process();

  // The streams, in the order in which they were made. The reverb's echoes are left out.
  void serialize(serializer&);

private:
  // Seven delay lines. All are fed the same signal, so they are taps on one.
  struct Reverb {
    static constexpr uint Delays[] = {1229, 1559, 1907, 4057, 8117, 8311, 9931};
    double process(double sample);

    double line[1 << 14] = {};
    uint14 position;
  };

  bool pending() const;
  void mixFrame();
  void mixStereo();
  void deliver(double* frame);

  Interface* _interface = nullptr;
  vector<shared_pointer<Stream>> _streams;
  uint _channels = 0;
  double _frequency = 0.0;
  double _volume = 1.0;
  double _balance = 0.0;  // from -1.0, left only, to 1.0
  bool _reverb = false;
  bool _stereo = false;         // two channels, from streams of one or two
  vector<Reverb> _reverbLines;  // one a channel, made when first needed
};

extern Audio audio;

}  // namespace Emulator
