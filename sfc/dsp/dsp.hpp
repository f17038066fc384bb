// S-DSP, the sound generator: eight voices of BRR-compressed samples, a noise source and an echo filter.
// It owns the 64 KiB of RAM that it shares with the S-SMP. A stereo sample takes 32 phases of 24 clocks, in
// which the voices pass through one pipeline in turn; the S-SMP may act between any two phases. It runs in
// spurts, whenever the S-SMP is about to do something that depends on the order of the two.
#pragma once

#include <array>

#include "emulator/audio.hpp"
#include "kesl/markup.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct DSP final : Thread {
  bool load(Markup::Node) { return true; }
  void power(bool reset);
  void serialize(serializer& s);

  uint8 read(uint7 address) const { return registers[address]; }
  void write(uint7 address, uint8 data);
  bool mute() const { return bit(registers[FLG], 6); }

  // Whether the echo unit could write to an address, however long it runs, unless a register is changed.
  bool mayWrite(uint16 address) const { return uint16(address - echoReach.start) < echoReach.size; }

  std::array<uint8, 0x10000> apuRAM{};

private:
  // clang-format off
  enum GlobalRegister : uint {
    MVOLL = 0x0c, MVOLR = 0x1c, EVOLL = 0x2c, EVOLR = 0x3c, KON  = 0x4c, KOFF = 0x5c, FLG = 0x6c, ENDX = 0x7c,
    EFB   = 0x0d,               PMON  = 0x2d, NON   = 0x3d, EON  = 0x4d, DIR  = 0x5d, ESA = 0x6d, EDL  = 0x7d,
    FIR   = 0x0f,  // eight coefficients, 16 apart
  };
  // clang-format on
  enum VoiceRegister : uint { VOLL, VOLR, PITCHL, PITCHH, SRCN, ADSR1, ADSR2, GAIN, ENVX, OUTX };
  enum Channel : uint { Left, Right };
  enum class EnvelopeMode : uint32 { Release, Attack, Decay, Sustain };

  static constexpr uint ClocksPerPhase = 24;
  static constexpr uint ClocksPerSample = 32 * ClocksPerPhase;
  static constexpr int32 CounterPeriod = 0x7800;  // a multiple of every rate
  static constexpr int32 RingSize = 12;
  static constexpr int32 BlockSize = 9;
  static constexpr int32 FourSamples = 0x4000;  // as a voice's position
  static constexpr int32 LastPosition = 0x7fff;
  static constexpr int32 FullLevel = 0x7ff;
  static constexpr int32 KeyOnDelay = 5;

  struct Voice {
    void connect(uint index);
    void serialize(serializer& s);
    void bringIntoRange();

    // The last twelve samples, stored three times over so that no reader has to wrap.
    std::array<int32, 3 * RingSize> ring{};
    int32 ringPosition = 0;  // of the oldest sample: 0, 4 or 8
    int32 position = 0;      // in 4096ths of a sample, from the oldest
    int32 blockAddress = 0;
    int32 blockOffset = 1;
    int32 bit = 0;         // in KON and its like
    int32 base = 0;        // the first of its registers; the steps take both from the voice's place instead
    int32 startDelay = 0;  // samples still to pass after a key-on
    EnvelopeMode mode = EnvelopeMode::Release;
    int32 level = 0;
    int32 rawLevel = 0;  // the last value computed, before clamping and whether or not it was taken
    int32 levelOut = 0;
  };

  struct EnvelopeStep {
    int32 level;
    uint rate;
  };

  // Everything that the voices share, most of it handed from one step of the pipeline to a later one.
  struct State {
    void serialize(serializer& s);
    void bringIntoRange();

    std::array<std::array<int32, 8>, 2> echoHistory{};
    uint3 echoHistoryPosition;  // of the newest entry
    bool oddSample = true;      // keys are polled on every second sample
    int32 keyOnLatch = 0;
    int32 noise = 0x4000;
    int32 counter = 0;
    int32 echoOffset = 0;
    int32 echoLength = 0;

    // On their way to or from the registers, where a write by the S-SMP can overtake them.
    int32 keyOnWritten = 0;
    int32 endFlags = 0;
    int32 envxValue = 0;
    int32 outxValue = 0;

    // Read from a register or from RAM in one phase and used in another.
    int32 modulatedLatch = 0;
    int32 noiseLatch = 0;
    int32 echoLatch = 0;
    int32 directoryLatch = 0;
    int32 keyOffLatch = 0;
    int32 nextBlockAddress = 0;
    int32 adsrLatch = 0;
    int32 blockHeader = 0;
    int32 blockByte = 0;
    int32 sourceLatch = 0;
    int32 echoPageLatch = 0;
    int32 flagsLatch = 0;

    // Worked out anew for every voice or sample.
    int32 directoryAddress = 0;
    int32 pitch = 0;
    int32 output = 0;
    int32 looped = 0;
    int32 echoPointer = 0;
    std::array<int32, 2> mainOut{};
    std::array<int32, 2> echoOut{};
    std::array<int32, 2> echoIn{};
  };

  struct Span {
    uint16 start = 0;
    int32 size = 0;
  };

  // The running sums of `state`, which only the S-DSP itself reads. A sample works on a copy of its own,
  // which no write to a register or to RAM can reach, so that the copy need not be stored and loaded around
  // each one.
  struct Mixer {
    std::array<int32, 2> mainOut;
    std::array<int32, 2> echoOut;
    std::array<int32, 2> echoIn;
  };

  // Sound seldom clips, so the test is cheaper than the limits.
  static int32 clamp16(int32 value) {
    if (value == int16(value)) [[likely]]
      return value;
    return saturate<16>(value);
  }

  // dsp.cpp
  static void Enter();
  void main();
  template <bool Counted>
  [[gnu::flatten]] void runSample();
  void awaitSMP();
  void returnPaidPhases();
  // From the voice's place in the array, which is a constant wherever a step of the pipeline is inlined,
  // where the stored copies would be loaded again after every write to a register or to RAM.
  uint voiceIndex(const Voice& v) const { return &v - voice.data(); }
  int32 voiceBit(const Voice& v) const { return 1 << voiceIndex(v); }
  uint8& voiceRegister(const Voice& v, size_t name) { return registers[16 * voiceIndex(v) + name]; }
  uint16 readWord(uint16 address) const { return apuRAM[address] | apuRAM[uint16(address + 1)] << 8; }

  // voice.cpp
  void voice1(Voice& v);
  void voice2(Voice& v);
  void voice3(Voice& v);
  void voice3a(Voice& v);
  void voice3b(Voice& v);
  void voice3c(Voice& v);
  template <bool Special>
  void voice3c(Voice& v);
  void voice4(Voice& v, Mixer& m);
  void voice5(Voice& v, Mixer& m);
  void voice6(Voice& v);
  void voice7(Voice& v);
  void voice8(Voice& v);
  void voice9(Voice& v);
  int32 voiceSample(const Voice& v) const;
  void startUp(Voice& v);
  void advanceBlock(Voice& v);
  void mixVoice(const Voice& v, Channel channel, Mixer& m);

  // brr.cpp, gaussian.cpp
  void brrDecode(Voice& v);
  template <uint Filter>
  void decodeFour(Voice& v);
  static int32 gaussianInterpolate(const Voice& v);

  // envelope.cpp
  void envelopeRun(Voice& v);
  void adsrFall(Voice& v, uint8 adsr2);
  EnvelopeStep attackStep(const Voice& v) const;
  static EnvelopeStep gainStep(const Voice& v, uint8 gain);

  // misc.cpp
  bool rateDue(uint rate) const { return ratesDue >> rate & 1; }
  static uint32 findRatesDue(int32 counter);
  int32 findSpecialVoices() const;
  void misc27();
  void misc28();
  void misc29();
  void misc30();

  // echo.cpp
  int32 echoDelay() const;
  Span findEchoReach() const;
  int32 calculateFIR(Channel channel, uint tap) const;
  int32 echoOutput(Channel channel, const Mixer& m) const;
  void echoRead(Channel channel);
  void echoWrite(Channel channel, Mixer& m);
  void echo22(Mixer& m);
  void echo23(Mixer& m);
  void echo24(Mixer& m);
  void echo25(Mixer& m);
  void echo26(Mixer& m);
  void echo27(Mixer& m);
  void echo28();
  void echo29(Mixer& m);
  void echo30(Mixer& m);

  shared_pointer<Emulator::Stream> stream;
  std::array<uint8, 128> registers{};
  State state;
  std::array<Voice, 8> voice;

  Span echoReach;
  uint32 ratesDue = 0;      // a bit for each rate that falls due at the counter's present value
  int32 specialVoices = 0;  // those with more to do in their third step: see findSpecialVoices
  int32 phasesPaid = 0;     // those that our clock already includes, as they all end before the S-SMP's time
};

extern DSP dsp;

}  // namespace SuperFamicom
