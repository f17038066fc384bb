// The nine steps that every voice takes in every sample.
#include <algorithm>

#include "sfc/dsp/dsp.hpp"

namespace SuperFamicom {

void DSP::Voice::connect(uint index) {
  bit = 1 << index;
  base = 16 * index;
}

// The address is that of the voice before, whose second step comes next.
void DSP::voice1(Voice& v) {
  state.directoryAddress = state.directoryLatch * 256 + state.sourceLatch * 4;
  state.sourceLatch = voiceRegister(v, SRCN);
}

void DSP::voice2(Voice& v) {
  // A directory entry holds the sample's start and then its loop point. Only a key-on or the end of a block
  // uses the address, so elsewhere nothing can tell the read from none until the next voice's replaces it;
  // only voice 0's is still in the latch when the sample ends, where a saved state keeps it.
  bool blockEnds = v.position >= FourSamples && v.blockOffset + 2 >= BlockSize;
  if (v.startDelay || blockEnds || voiceIndex(v) == 0)
    state.nextBlockAddress = readWord(state.directoryAddress + (v.startDelay ? 0 : 2));
  state.adsrLatch = voiceRegister(v, ADSR1);
  state.pitch = voiceRegister(v, PITCHL);
}

void DSP::voice3(Voice& v) {
  voice3a(v);
  voice3b(v);
  voice3c(v);
}

void DSP::voice3a(Voice& v) { state.pitch += bits(voiceRegister(v, PITCHH), 0, 5) << 8; }

void DSP::voice3b(Voice& v) {
  state.blockByte = apuRAM[uint16(v.blockAddress + v.blockOffset)];
  state.blockHeader = apuRAM[v.blockAddress];
}

void DSP::voice3c(Voice& v) {
  if (specialVoices & voiceBit(v)) [[unlikely]]
    return voice3c<true>(v);
  voice3c<false>(v);
}

// Most voices are neither modulated nor noise and have no key to answer, which spares them those tests.
template <bool Special>
void DSP::voice3c(Voice& v) {
  // `output` still belongs to the voice before.
  if (Special && state.modulatedLatch & voiceBit(v)) state.pitch += (state.output >> 5) * state.pitch >> 10;
  if (v.startDelay) [[unlikely]]
    startUp(v);

  state.output = v.level ? (Special ? voiceSample(v) : gaussianInterpolate(v)) * v.level >> 11 & ~1 : 0;
  v.levelOut = v.level >> 4;

  // A last block that does not loop is never heard: its header alone silences the voice.
  bool lastBlock = bits(state.blockHeader, 0, 1) == 1;
  if (bit(registers[FLG], 7) || lastBlock) {
    v.mode = EnvelopeMode::Release;
    v.level = 0;
  }

  if (Special && state.oddSample) {
    if (state.keyOffLatch & voiceBit(v)) v.mode = EnvelopeMode::Release;
    if (state.keyOnLatch & voiceBit(v)) {
      v.startDelay = KeyOnDelay;
      v.mode = EnvelopeMode::Attack;
    }
  }

  if (!v.startDelay) envelopeRun(v);
}

int32 DSP::voiceSample(const Voice& v) const {
  if (state.noiseLatch & voiceBit(v)) [[unlikely]]
    return int16(state.noise * 2);
  return gaussianInterpolate(v);
}

// The five silent samples after a key-on. The middle three decode four samples each, which fills the ring.
[[gnu::noinline]] void DSP::startUp(Voice& v) {
  if (v.startDelay == KeyOnDelay) {
    v.blockAddress = state.nextBlockAddress;
    v.blockOffset = 1;
    v.ringPosition = 0;
    state.blockHeader = 0;  // it was read from the old sample
  }
  v.level = 0;
  v.rawLevel = 0;
  v.startDelay--;
  v.position = v.startDelay & 3 ? FourSamples : 0;
  state.pitch = 0;
}

void DSP::voice4(Voice& v, Mixer& m) {
  state.looped = 0;
  if (v.position >= FourSamples) {
    brrDecode(v);
    advanceBlock(v);
  }
  v.position = std::min((v.position & (FourSamples - 1)) + state.pitch, LastPosition);
  mixVoice(v, Left, m);
}

void DSP::advanceBlock(Voice& v) {
  v.blockOffset += 2;
  if (v.blockOffset < BlockSize) return;
  v.blockOffset = 1;

  // After an end block comes the loop point, even if the voice has fallen silent.
  if (bit(state.blockHeader, 0)) {
    v.blockAddress = state.nextBlockAddress;
    state.looped = voiceBit(v);
  } else {
    v.blockAddress = uint16(v.blockAddress + BlockSize);
  }
}

// A silent voice adds nothing: the sums are always within 16 bits already, so the clamps would keep them.
void DSP::mixVoice(const Voice& v, Channel channel, Mixer& m) {
  if (!state.output) return;
  int32 amplitude = int8(voiceRegister(v, channel == Left ? VOLL : VOLR)) * state.output >> 7;
  m.mainOut[channel] = clamp16(m.mainOut[channel] + amplitude);
  if (state.echoLatch & voiceBit(v)) m.echoOut[channel] = clamp16(m.echoOut[channel] + amplitude);
}

void DSP::voice5(Voice& v, Mixer& m) {
  mixVoice(v, Right, m);
  state.endFlags = registers[ENDX] | state.looped;
  if (v.startDelay == KeyOnDelay) state.endFlags &= ~voiceBit(v);
}

void DSP::voice6(Voice&) { state.outxValue = state.output >> 8; }

void DSP::voice7(Voice& v) {
  registers[ENDX] = state.endFlags;
  state.envxValue = v.levelOut;
}

void DSP::voice8(Voice& v) { voiceRegister(v, OUTX) = state.outxValue; }

void DSP::voice9(Voice& v) { voiceRegister(v, ENVX) = state.envxValue; }

}  // namespace SuperFamicom
