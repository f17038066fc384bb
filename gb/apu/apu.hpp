// The Game Boy's sound unit: two square waves, a wave table and noise, mixed into one stereo sample at every
// clock of 2,097,152 Hz. A 512 Hz frame sequencer drives the length counters, the sweep and the envelopes.
// In a Super Game Boy the samples go to the ICD2. Unlike the chip's, the sequencer does not follow DIV.
#pragma once

#include <array>
#include <span>

#include "emulator/audio.hpp"
#include "gb/memory/memory.hpp"

namespace GameBoy {

struct APU final : Thread, MMIO {
  static void Enter();
  void main();
  void power();
  void serialize(serializer& s);

  uint8 readIO(uint16 address) override;
  void writeIO(uint16 address, uint8 data) override;

  // A stream for the sound at `frequency`, filtered as the output stage filters it.
  static shared_pointer<Emulator::Stream> createStream(double frequency);

private:
  static constexpr uint BatchSize = 128;

  // What the four channels, and then the mixer, put out at each of a number of clocks.
  struct Batch {
    int16 levels[4][BatchSize];
    int16 left[BatchSize], right[BatchSize];
  };

  using Levels = std::span<int16>;

  // Every channel has five registers, NRx0 to NRx4, a timer and a length counter.
  struct Channel {
    void clockLength();

    bool enable = false;
    uint16 output = 0;

  protected:
    void runTimer(Levels levels, auto expire, auto level);
    uint8 readControl() const { return counter << 6 | 0xbf; }
    bool writeControl(uint8 data, uint fullLength);

    bool counter = false;
    uint32 length = 0;
    uint32 period = 0;
  };

  struct EnvelopeChannel : Channel {
    void clockEnvelope();

  protected:
    static constexpr uint FullLength = 64;

    bool dacEnable() const { return envelopeVolume || envelopeDirection; }
    uint8 readEnvelope() const { return envelopeVolume << 4 | envelopeDirection << 3 | envelopeFrequency; }
    void writeEnvelope(uint8 data);
    void trigger();

    uint4 envelopeVolume;
    bool envelopeDirection = false;
    uint3 envelopeFrequency;
    uint3 envelopePeriod;
    uint4 volume;
  };

  struct Square2 : EnvelopeChannel {
    void run(Levels levels);
    uint8 read(uint16 address) const;
    void write(uint16 address, uint8 data);
    void power(bool initializeLength);
    void serialize(serializer& s);

  protected:
    void reloadPeriod() { period = 2 * (2048 - frequency); }
    void serializeTone(serializer& s);

    uint2 duty;
    uint11 frequency;
    bool dutyOutput = false;
    uint3 phase;
  };

  // The second square channel with a frequency sweep added.
  struct Square1 : Square2 {
    void clockSweep();
    uint8 read(uint16 address) const;
    void write(uint16 address, uint8 data);
    void power(bool initializeLength);
    void serialize(serializer& s);

  private:
    void sweep(bool update);

    uint3 sweepFrequency;
    bool sweepDirection = false;
    uint3 sweepShift;
    bool sweepNegate = false;
    uint3 sweepPeriod;
    int32 frequencyShadow = 0;
    bool sweepEnable = false;
  };

  struct Wave : Channel {
    void run(Levels levels);
    uint8 read(uint16 address);
    void write(uint16 address, uint8 data);
    void power(bool initializeLength);
    void serialize(serializer& s);

    std::array<uint8, 16> pattern{};

  private:
    static constexpr uint FullLength = 256, TriggerDelay = 3;

    uint4 getPattern(uint5 offset) const { return pattern[offset / 2] >> (offset % 2 ? 0 : 4); }
    uint8* reachPattern(uint16 address);
    void trigger();

    bool dacEnable = false;
    uint2 volume;
    uint11 frequency;
    uint5 patternOffset;
    uint4 patternSample;
    uint32 patternHold = 0;  // a sample was fetched in the last clock
  };

  struct Noise : EnvelopeChannel {
    void run(Levels levels);
    uint8 read(uint16 address) const;
    void write(uint16 address, uint8 data);
    void power(bool initializeLength);
    void serialize(serializer& s);

  private:
    uint getPeriod() const { return (divisor ? 8 * divisor : 4) << frequency; }

    uint4 frequency;
    bool narrow = false;
    uint3 divisor;
    uint15 lfsr;
  };

  // The master registers, NR50 to NR52, and the mixer that they control.
  struct Sequencer {
    void run(Batch& batch, uint clocks);
    uint8 read(uint16 address) const;
    void write(uint16 address, uint8 data);
    void power() { *this = {}; }
    void serialize(serializer& s);

    bool enable = false;
    int16 center = 0, left = 0, right = 0;

  private:
    void switchPower(bool on);

    bool leftEnable = false, rightEnable = false;  // for sound from the cartridge, which has none
    uint3 leftVolume, rightVolume;
    uint8 routing = 0;
  };

  // Which of its five registers, NRx0 to NRx4, an address is to its channel.
  static uint registerOf(uint16 address) { return (address - 0xff10) % 5; }

  void run(uint clocks);
  void clockFrameSequencer();
  void powerChannels(bool initializeLength);

  shared_pointer<Emulator::Stream> stream;

  Square1 square1;
  Square2 square2;
  Wave wave;
  Noise noise;
  Sequencer sequencer;
  Batch batch{};

  uint3 phase;   // the frame sequencer's next step
  uint12 cycle;  // clocks since its last
};

extern APU apu;

}  // namespace GameBoy
