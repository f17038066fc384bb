/*
 * Plays the S-DSP's echo unit through a DspBench and compares the result with a model or with the
 * words left in sound RAM. Each test sets registers, plays some samples, then looks at what was
 * heard or at RAM through wordAt. A register set between two plays acts on the line wherever the
 * first play left it.
 */
#include <gtest/gtest.h>

#include "tests/sfc/dsp/dsp-bench.hpp"

namespace Tests {
namespace {

int16 wordAt(uint address) { return readLittle(&dsp.apuRAM[address & 0xffff], 2); }

TEST(DspEcho, TheLineIsFilteredHeardAndFedBackAndWrapsRoundTheRam) {
  const int taps[8] = {-90, 127, 35, -128, 77, 120, -9, 101};
  const uint start = 0xfc00, frames = 512;
  DspBench m;
  // A new page is latched late in a sample, so the line is entered at its second frame.
  m.set({{m.ESA, start >> 8}, {m.EDL, 1}});
  m.play(1);

  std::vector<int> line[2];
  Bytes noise = pattern(4 * frames);
  // The line takes 512 frames of 4 bytes, 0x800 in all, so from 0xfc00 it fills the last 0x400
  // bytes of RAM and goes on at 0.
  for (uint index = 0; index < noise.size(); index++) dsp.apuRAM[(start + index) & 0xffff] = noise[index];
  for (uint index = 0; index < 2 * frames; index++) line[index % 2].push_back(wordAt(start + 2 * index));
  for (uint tap = 0; tap < 8; tap++) m.set({{m.FIR, taps[tap]}}, tap);
  m.set({{m.FLG, 0}, {m.EFB, -70}, {m.EVOLL, 127}, {m.EVOLR, -50}});
  m.play(3 * frames);

  for (uint channel : {0, 1}) {
    auto heard = m.heard(channel);
    std::vector<int> history(8);
    for (uint n = 1; n < heard.size(); n++) {
      int& cell = line[channel][n % frames];
      history.erase(history.begin());
      history.push_back(cell >> 1);
      int sum = 0;
      for (uint tap = 0; tap < 7; tap++) sum += history[tap] * taps[tap] >> 6;
      // The first seven taps wrap to 16 bits; the eighth is added to the wrapped sum, which then
      // saturates.
      sum = std::clamp(int16(sum) + (history[7] * taps[7] >> 6), -32768, 32767) & ~1;
      // The cell takes the fed-back value, which n % frames meets again 512 samples later.
      cell = sum * -70 >> 7 & ~1;
      ASSERT_EQ(heard[n], sum * (channel ? -50 : 127) >> 7) << channel << " " << n;
    }
  }
}

TEST(DspEcho, OnlyChosenVoicesAreWrittenAndOnlyWhileWritingIsOn) {
  DspBench m;
  m.prepare(0, m.steady(4));
  m.prepare(5, m.steady(2));
  m.set({{m.VOLR, 0}}, 5);
  m.set({{m.ESA, 0x80}, {m.EON, 1 << 5}, {m.KON, 0x21}});
  m.play(20);
  EXPECT_EQ(wordAt(0x8000), 0);

  // With no delay the line is one frame.
  m.set({{m.FLG, 0}});
  m.play(20);
  EXPECT_NEAR(wordAt(0x8000), -4096, 4);
  EXPECT_EQ(wordAt(0x8002), 0);
  EXPECT_EQ(wordAt(0x8004), 0);
}

TEST(DspEcho, ANewDelayWaitsUntilTheLineComesRound) {
  DspBench m;
  m.set({{m.ESA, 0x80}, {m.EDL, 0xf2}, {m.FLG, 0}});
  std::fill_n(&dsp.apuRAM[0x8000], 0x2000, 0xff);
  m.play(10);
  m.set({{m.EDL, 1}});
  // An EDL of 0xf2 counts as 2, which is 0x1000 bytes or 1024 frames, so the line first runs on to
  // 0x8fff and only then shrinks to 0x800.
  m.play(1500);
  EXPECT_EQ(wordAt(0x8ffe), 0);
  EXPECT_EQ(wordAt(0x9000), -1);

  std::fill_n(&dsp.apuRAM[0x8000], 0x2000, 0xff);
  m.play(1500);
  EXPECT_EQ(wordAt(0x87fe), 0);
  EXPECT_EQ(wordAt(0x8800), -1);
}

}  // namespace
}  // namespace Tests
