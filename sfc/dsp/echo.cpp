// The echo unit and the final mix, in phases 22 to 30: a delay line in RAM, read through an 8-tap filter
// whose result goes both to the output and back into the line.
#include <algorithm>

#include "sfc/dsp/dsp.hpp"

namespace SuperFamicom {

namespace {

constexpr int32 BytesPerFrame = 4;
constexpr int32 BytesPerDelayStep = 2048;  // 16 ms

// A signed volume of -128 applied to a sample of -32768 wraps.
int16 attenuate(int32 sample, int8 volume) { return sample * volume >> 7; }

}  // namespace

int32 DSP::echoDelay() const { return bits(registers[EDL], 0, 3) * BytesPerDelayStep; }

// The latches trail the registers, so a new setting takes a while to narrow this.
DSP::Span DSP::findEchoReach() const {
  if (bit(state.flagsLatch, 5) && bit(registers[FLG], 5)) return {};
  uint16 start = registers[ESA] * 256;
  int32 size = std::max({state.echoLength, echoDelay(), state.echoOffset + BytesPerFrame});
  bool moving = state.echoPageLatch != registers[ESA] || uint16(state.echoPointer - start) >= size;
  return {start, moving ? int32(apuRAM.size()) : size};
}

// Tap 0 weighs the oldest sample and tap 7 the newest.
int32 DSP::calculateFIR(Channel channel, uint tap) const {
  uint3 index = state.echoHistoryPosition + tap + 1;
  return int8(registers[FIR + 16 * tap]) * state.echoHistory[channel][index] >> 6;
}

int32 DSP::echoOutput(Channel channel, const Mixer& m) const {
  int32 dry = attenuate(m.mainOut[channel], registers[channel == Left ? MVOLL : MVOLR]);
  int32 wet = attenuate(m.echoIn[channel], registers[channel == Left ? EVOLL : EVOLR]);
  return clamp16(dry + wet);
}

void DSP::echoRead(Channel channel) {
  int16 sample = readWord(state.echoPointer + 2 * channel);
  state.echoHistory[channel][state.echoHistoryPosition] = sample >> 1;
}

void DSP::echoWrite(Channel channel, Mixer& m) {
  if (!bit(state.flagsLatch, 5)) {
    uint16 address = state.echoPointer + 2 * channel;
    apuRAM[address++] = byte(m.echoOut[channel], 0);
    apuRAM[address] = byte(m.echoOut[channel], 1);
  }
  m.echoOut[channel] = 0;
}

void DSP::echo22(Mixer& m) {
  state.echoHistoryPosition++;
  state.echoPointer = uint16(state.echoPageLatch * 256 + state.echoOffset);
  echoRead(Left);
  for (Channel channel : {Left, Right}) m.echoIn[channel] = calculateFIR(channel, 0);
}

void DSP::echo23(Mixer& m) {
  for (Channel channel : {Left, Right}) {
    m.echoIn[channel] += calculateFIR(channel, 1) + calculateFIR(channel, 2);
  }
  echoRead(Right);
}

void DSP::echo24(Mixer& m) {
  for (Channel channel : {Left, Right}) {
    m.echoIn[channel] += calculateFIR(channel, 3) + calculateFIR(channel, 4) + calculateFIR(channel, 5);
  }
}

// The sum of the first seven taps wraps; only the last addition saturates.
void DSP::echo25(Mixer& m) {
  for (Channel channel : {Left, Right}) {
    int16 sum = m.echoIn[channel] + calculateFIR(channel, 6);
    m.echoIn[channel] = clamp16(sum + int16(calculateFIR(channel, 7))) & ~1;
  }
}

void DSP::echo26(Mixer& m) {
  // The left output is ready a phase before the right, and waits in the mixer.
  m.mainOut[Left] = echoOutput(Left, m);
  for (Channel channel : {Left, Right}) {
    int32 feedback = attenuate(m.echoIn[channel], registers[EFB]);
    m.echoOut[channel] = clamp16(m.echoOut[channel] + feedback) & ~1;
  }
}

void DSP::echo27(Mixer& m) {
  int32 left = mute() ? 0 : m.mainOut[Left];
  int32 right = mute() ? 0 : echoOutput(Right, m);
  m.mainOut = {};
  const double frame[] = {left / 32768.0, right / 32768.0};
  stream->write(frame);
}

void DSP::echo28() { state.flagsLatch = registers[FLG]; }

void DSP::echo29(Mixer& m) {
  state.echoPageLatch = registers[ESA];

  // A new delay waits until the line comes round. A delay of 0 still uses one frame.
  if (state.echoOffset == 0) state.echoLength = echoDelay();
  state.echoOffset += BytesPerFrame;
  if (state.echoOffset >= state.echoLength) state.echoOffset = 0;

  echoWrite(Left, m);
  state.flagsLatch = registers[FLG];
}

void DSP::echo30(Mixer& m) {
  echoWrite(Right, m);
  echoReach = findEchoReach();
}

}  // namespace SuperFamicom
