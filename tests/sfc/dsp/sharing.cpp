#include <gtest/gtest.h>
#include <random>

#include "tests/sfc/dsp/dsp-bench.hpp"

namespace Tests {
namespace {

// The S-SMP reads and writes the very bytes that the voices and the echo unit are busy with, keeps moving the
// echo buffer, keys voices on and off, so that they fall silent and wake again at any phase, and now and then
// works long enough in RAM of its own for the S-DSP to fall many samples behind. In lockstep, the S-DSP is
// brought up to date before every single access.
std::vector<int> contend(uint seed, bool lockstep) {
  DspBench m;
  std::vector<int> seen;
  auto read = [&](uint16 address) {
    if (!lockstep) return smp.read(address);
    smp.idle(address);
    smp.synchronizeDSP();
    return address == 0xf3 ? dsp.read(dsp.apuRAM[0xf2]) : dsp.apuRAM[address];
  };
  auto write = [&](uint16 address, uint8 data) {
    if (!lockstep) return smp.write(address, data);
    smp.idle(address);
    smp.synchronizeDSP();
    if (address == 0xf3) dsp.write(dsp.apuRAM[0xf2], data);
    dsp.apuRAM[address] = data;
  };
  auto set = [&](uint8 name, uint8 data) {
    write(0xf2, name);
    write(0xf3, data);
  };

  m.prepare(0, m.steady(3));
  m.prepare(1, m.steady(5));
  m.set({{m.KON, 1}, {m.EON, 1}, {m.EVOLL, 99}, {m.EFB, 50}, {m.FIR + 0x70, 77}});
  m.onSmp([&] {
    std::mt19937 dice(seed);
    for (uint cycle = 0; cycle < 60'000; cycle++) {
      uint16 echo = 0x8000 + dice() % 2 * 0x900 + dice() % 8;
      switch (dice() % 200) {
      case 0: set(m.ESA, 0x80 + dice() % 2 * 9); break;
      case 1: set(m.EDL, dice() % 40 == 0); break;
      case 2: set(m.FLG, dice() & 0x20); break;
      case 3: write(0x1001 + dice() % 8, dice()); break;
      case 4: write(echo, 0); break;
      case 5: write(0xf2, m.OUTX), seen.push_back(read(0xf3)); break;
      case 6: set(m.KON, dice() & 3); break;
      case 7: set(m.KOFF, dice() & 3); break;
      case 8: set(0x10 + m.VOLL, dice()); break;
      case 9:
        for (uint count = dice() % 600; count--;) read(0x0400);
        break;
      default: seen.push_back(read(echo));
      }
    }
  });
  seen.insert(seen.end(), m.samples.begin(), m.samples.end());
  return seen;
}

TEST(SoundRam, NeitherChipCanTellThatTheOtherRunsInSpurts) {
  for (uint seed = 0; seed < 8; seed++) EXPECT_TRUE(contend(seed, false) == contend(seed, true)) << seed;
}

}  // namespace
}  // namespace Tests
