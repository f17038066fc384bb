// What all voices share: the latched switches, key polling, the rate counter and the noise source.
#include <array>
#include <bit>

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

// Each period is 1, 3 or 5 times a power of two, and the rates of one kind share an offset. The sum of
// counter and offset is then a multiple of a period when it is a multiple of the odd factor and ends in at
// least as many zero bits as the power of two has: these are the rates of each kind that fall due by those
// zero bits, up to the largest period of the kind. Rate 0 is of no kind, and never falls due.
template <uint Factor, uint Offset, uint MostZeros>
constexpr std::array<uint32, MostZeros + 1> ratesByZeros() {
  std::array<uint32, MostZeros + 1> due{};
  for (uint zeros = 0; zeros <= MostZeros; zeros++) {
    for (uint rate = 1; rate < 32; rate++) {
      if (CounterOffset[rate] == Offset && (Factor << zeros) % CounterRate[rate] == 0)
        due[zeros] |= 1u << rate;
    }
  }
  return due;
}

constexpr uint ThreeTimesOffset = 1040, FiveTimesOffset = 536;
constexpr auto PowersOfTwo = ratesByZeros<1, 0, 11>();
constexpr auto ThreeTimes = ratesByZeros<3, ThreeTimesOffset, 9>();
constexpr auto FiveTimes = ratesByZeros<5, FiveTimesOffset, 8>();

// The rates of a kind that fall due at a sum, by the zero bits at its end, as many as the kind tells apart.
template <size_t Size>
uint32 byZeros(const std::array<uint32, Size>& kind, uint32 sum) {
  return kind[std::countr_zero(sum | 1u << (Size - 1))];
}

}  // namespace

// The counter changes once a sample, and every voice asks about its own rate, so all the rates are worked out
// at once.
uint32 DSP::findRatesDue(int32 counter) {
  uint32 plain = counter, thirds = plain + ThreeTimesOffset, fifths = plain + FiveTimesOffset;
  uint32 due = byZeros(PowersOfTwo, plain);
  if (thirds % 3 == 0) due |= byZeros(ThreeTimes, thirds);
  if (fifths % 5 == 0) due |= byZeros(FiveTimes, fifths);
  return due;
}

// The voices that are modulated, play noise or have a key to answer in their third step. The latches change
// only in phases 27 to 30, so what they say here holds for voice 0 in this sample and for the rest in the
// next.
int32 DSP::findSpecialVoices() const {
  int32 keys = state.oddSample ? state.keyOnLatch | state.keyOffLatch : 0;
  return state.modulatedLatch | state.noiseLatch | keys;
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

  specialVoices = findSpecialVoices();
  if (--state.counter < 0) state.counter = CounterPeriod - 1;
  ratesDue = findRatesDue(state.counter);

  if (rateDue(bits(registers[FLG], 0, 4))) {
    bool feedback = bit(state.noise, 0) != bit(state.noise, 1);
    state.noise = feedback << 14 | state.noise >> 1;
  }
}

}  // namespace SuperFamicom
