// A voice's 11-bit envelope. The next level is worked out in every sample and decides the changes of mode,
// but is taken only when its rate falls due.
#include <algorithm>

#include "sfc/dsp/dsp.hpp"

namespace SuperFamicom {

namespace {

constexpr uint EverySample = 31;
constexpr int32 LinearStep = 32;

int32 decayed(int32 level) { return level - 1 - ((level - 1) >> 8); }

}  // namespace

void DSP::envelopeRun(Voice& v) {
  if (v.mode == EnvelopeMode::Release) {
    v.level = std::max(v.level - 8, 0);
    return;
  }

  bool adsr = bit(state.adsrLatch, 7);
  uint8 setting = voiceRegister(v, adsr ? ADSR2 : GAIN);
  if (adsr && v.mode != EnvelopeMode::Attack) [[likely]]
    return adsrFall(v, setting);
  auto [next, rate] = adsr ? attackStep(v) : gainStep(v, setting);

  // The sustain level comes from whichever register was just read, even from GAIN, which has none.
  if (v.mode == EnvelopeMode::Decay && next >> 8 == setting >> 5) v.mode = EnvelopeMode::Sustain;

  v.rawLevel = next;
  int32 clamped = std::clamp(next, 0, FullLevel);
  if (v.mode == EnvelopeMode::Attack && clamped != next) v.mode = EnvelopeMode::Decay;
  if (clamped != v.level && rateDue(rate)) v.level = clamped;
}

// Decay and sustain take a 256th off, rounded up, which never leaves the range: there is nothing to clamp and
// no attack to end, and at zero the level stays where it is.
void DSP::adsrFall(Voice& v, uint8 adsr2) {
  int32 next = decayed(v.level);
  bool decay = v.mode == EnvelopeMode::Decay;
  uint rate = decay ? bits(state.adsrLatch, 4, 6) * 2 + 16 : bits(adsr2, 0, 4);
  if (decay && next >> 8 == adsr2 >> 5) v.mode = EnvelopeMode::Sustain;
  v.rawLevel = next;
  if (rateDue(rate)) v.level = next;
}

DSP::EnvelopeStep DSP::attackStep(const Voice& v) const {
  uint rate = bits(state.adsrLatch, 0, 3) * 2 + 1;
  return {v.level + (rate == EverySample ? 1024 : LinearStep), rate};
}

DSP::EnvelopeStep DSP::gainStep(const Voice& v, uint8 gain) {
  if (!bit(gain, 7)) return {gain * 16, EverySample};

  uint rate = bits(gain, 0, 4);
  switch (bits(gain, 5, 6)) {
  case 0: return {v.level - LinearStep, rate};
  case 1: return {decayed(v.level), rate};
  case 2: return {v.level + LinearStep, rate};
  // The bent line flattens at three quarters, and also just after a decrease has gone below zero.
  default: return {v.level + (uint32(v.rawLevel) < 0x600 ? LinearStep : 8), rate};
  }
}

}  // namespace SuperFamicom
