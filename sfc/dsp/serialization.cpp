// The S-DSP's saved state. Its fields are stored wider than the chip has them, so those that index or enter
// arithmetic are cut back to their real range on loading.
#include <algorithm>

#include "sfc/dsp/dsp.hpp"

namespace SuperFamicom {

void DSP::serialize(serializer& s) {
  Thread::serialize(s);
  s(apuRAM, registers, state, voice);
  if (!s.loading()) return;

  // The three derived values below are not saved but worked out again, and they read the latches,
  // echo fields and counter, so the ranges have to be restored first.
  state.bringIntoRange();
  echoReach = findEchoReach();
  ratesDue = findRatesDue(state.counter);
  specialVoices = findSpecialVoices();
  for (uint index = 0; index < voice.size(); index++) {
    voice[index].connect(index);
    voice[index].bringIntoRange();
  }
}

void DSP::State::serialize(serializer& s) {
  s(echoHistory, echoHistoryPosition, oddSample, keyOnLatch, noise, counter, echoOffset, echoLength);
  s(keyOnWritten, endFlags, envxValue, outxValue);
  s(modulatedLatch, noiseLatch, echoLatch, directoryLatch, keyOffLatch, nextBlockAddress, adsrLatch);
  s(blockHeader, blockByte, sourceLatch, echoPageLatch, flagsLatch);
  s(directoryAddress, pitch, output, looped, echoPointer, mainOut, echoOut, echoIn);
}

void DSP::State::bringIntoRange() {
  for (Channel channel : {Left, Right}) {
    // An echo sample is a 16-bit word halved on reading, hence 15 bits with sign.
    for (int32& sample : echoHistory[channel]) sample = signExtend<15>(sample);
    for (auto* mixer : {&mainOut, &echoOut, &echoIn}) (*mixer)[channel] = int16((*mixer)[channel]);
  }
  for (int32* latch : {&directoryLatch, &sourceLatch, &echoPageLatch, &blockByte}) *latch &= 0xff;
  for (int32* address : {&nextBlockAddress, &echoPointer, &echoOffset}) *address &= 0xffff;
  directoryAddress &= 0x1ffff;  // keeps its carry until it is used
  echoLength &= 0xffff;
  noise &= 0x7fff;
  pitch &= 0x7fff;
  output = int16(output);
  // The counter runs down from CounterPeriod - 1 to 0 and then starts over.
  counter = std::clamp(counter, 0, CounterPeriod - 1);
}

void DSP::Voice::serialize(serializer& s) {
  s(ring, ringPosition, position, blockAddress, blockOffset, bit, base);
  s(startDelay, mode, level, rawLevel, levelOut);
}

void DSP::Voice::bringIntoRange() {
  for (int32& sample : ring) sample = int16(sample);
  // Rounds down to a group of four, so 7 gives 4 and 12 gives 8. From 8, the third copy in
  // decodeFour ends at 8 + 24 + 3 = 35, the ring's last entry.
  ringPosition = std::clamp(ringPosition, 0, RingSize - 1) / 4 * 4;
  position &= LastPosition;
  blockAddress &= 0xffff;
  // Decoding takes bytes in pairs after the header, so the offset is 1, 3, 5 or 7; a stored 4
  // becomes 5.
  blockOffset = (blockOffset & 6) | 1;
  startDelay = std::clamp(startDelay, 0, KeyOnDelay);
  mode = std::min(mode, EnvelopeMode::Sustain);
  // The raw level stays uncut, since it may rightly lie below zero or above FullLevel.
  level &= FullLevel;
}

}  // namespace SuperFamicom
