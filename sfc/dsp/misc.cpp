// What all voices share: the latched switches, key polling, the rate counter and the noise source.
#include "sfc/dsp/dsp.hpp"

namespace SuperFamicom {

namespace {

// Samples between two events at each rate, and where in the counter's cycle they fall.
// clang-format off
constexpr uint16 CounterRate[32] = {
     0, 2048, 1536,
  1280, 1024,  768,
   640,  512,  384,
   320,  256,  192,
   160,  128,   96,
    80,   64,   48,
    40,   32,   24,
    20,   16,   12,
    10,    8,    6,
     5,    4,    3,
           2,
           1,
};

constexpr uint16 CounterOffset[32] = {
    0, 0, 1040,
  536, 0, 1040,
  536, 0, 1040,
  536, 0, 1040,
  536, 0, 1040,
  536, 0, 1040,
  536, 0, 1040,
  536, 0, 1040,
  536, 0, 1040,
  536, 0, 1040,
       0,
       0,
};
// clang-format on

}  // namespace

// Rate 0 never falls due.
bool DSP::rateDue(uint rate) const {
  return rate && uint(state.counter + CounterOffset[rate]) % CounterRate[rate] == 0;
}

// Voice 0 has no voice before it to be modulated by.
void DSP::misc27() { state.modulatedLatch = registers[PMON] & 0xfe; }

void DSP::misc28() {
  state.noiseLatch = registers[NON];
  state.echoLatch = registers[EON];
  state.directoryLatch = registers[DIR];
}

void DSP::misc29() {
  state.oddSample = !state.oddSample;
  // A key-on acts once, unlike a key-off.
  if (state.oddSample) state.keyOnWritten &= ~state.keyOnLatch;
}

void DSP::misc30() {
  if (state.oddSample) {
    state.keyOnLatch = state.keyOnWritten;
    state.keyOffLatch = registers[KOFF];
  }

  if (--state.counter < 0) state.counter = CounterPeriod - 1;

  if (rateDue(bits(registers[FLG], 0, 4))) {
    bool feedback = bit(state.noise, 0) != bit(state.noise, 1);
    state.noise = feedback << 14 | state.noise >> 1;
  }
}

}  // namespace SuperFamicom
