// Bit rate reduction, the samples' format. A block is a header (shift, filter, loop, end) and sixteen
// signed nibbles, each the scaled difference from what the filter predicts.
#include <algorithm>

#include "sfc/dsp/dsp.hpp"

namespace SuperFamicom {

namespace {

// The ring holds samples doubled, and the prediction is at half that scale. Every term rounds on its own.
int32 predict(uint filter, int32 newest, int32 older) {
  int32 p1 = newest;
  int32 p2 = older >> 1;
  switch (filter) {
  case 1: return (p1 >> 1) + (-p1 >> 5);                     // 15/16
  case 2: return p1 + (p1 * -3 >> 6) - p2 + (p2 >> 4);       // 61/32 and -15/16
  case 3: return p1 + (p1 * -13 >> 7) - p2 + (p2 * 3 >> 4);  // 115/64 and -13/16
  default: return 0;
  }
}

}  // namespace

// Replaces the four oldest samples of the ring.
template <uint Filter>
void DSP::decodeFour(Voice& v) {
  uint16 nibbles = state.blockByte << 8 | apuRAM[uint16(v.blockAddress + v.blockOffset + 1)];
  uint shift = bits(state.blockHeader, 4, 7);
  // Shifts beyond 12 keep only the sign: -2048 or 0, which is what a nibble of all ones or of none gives
  // at 12.
  if (shift > 12) {
    nibbles = (nibbles >> 3 & 0x1111) * 0xf;
    shift = 12;
  }
  int32* ring = &v.ring[v.ringPosition];
  v.ringPosition = v.ringPosition + 4 < RingSize ? v.ringPosition + 4 : 0;

  int32 newest = ring[RingSize - 1], older = ring[RingSize - 2];
  std::array<int32, 4> samples;
#pragma GCC unroll 4
  for (uint index = 0; index < samples.size(); index++) {
    int32 nibble = int32(uint32(nibbles) << (16 + 4 * index)) >> 28;
    int32 sum = (nibble << shift >> 1) + predict(Filter, newest, older);
    older = newest;
    // The sum is clamped to 16 bits but only 15 are kept, so a loud one wraps.
    samples[index] = newest = int16(clamp16(sum) * 2);
  }
  for (uint copy : {0, 1, 2}) std::ranges::copy(samples, ring + copy * RingSize);
}

[[gnu::noinline]] void DSP::brrDecode(Voice& v) {
  switch (bits(state.blockHeader, 2, 3)) {
  case 0: return decodeFour<0>(v);
  case 1: return decodeFour<1>(v);
  case 2: return decodeFour<2>(v);
  case 3: return decodeFour<3>(v);
  }
}

}  // namespace SuperFamicom
