/*
 * Compares the S-DSP's voices, sample by sample, with a floating-point model. decode turns the
 * blocks of a looping sample into one long wave, and outputAt interpolates that wave at a
 * position, which a test moves on by the pitch from FirstSound, the first sample in which a keyed
 * voice is heard. Noise, saturation and the end flag are checked against values worked out in
 * place.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

#include "sfc/dsp/gaussian.hpp"
#include "tests/sfc/dsp/dsp-bench.hpp"

namespace Tests {
namespace {

using SuperFamicom::GaussianTable;

// Rounds down below zero too, as an arithmetic shift does: -0.5 becomes -1, where a bare cast
// would give 0.
int floorOf(double value) { return int(std::floor(value)); }

// A looping sample as one long run of 15-bit values, from the filters' coefficients.
std::vector<int> decode(const Bytes& blocks, uint loopBlock, uint count) {
  constexpr double Newest[] = {0, 15 / 16.0, 61 / 32.0, 115 / 64.0};
  constexpr double Older[] = {0, 0, -15 / 16.0, -13 / 16.0};
  std::vector<int> wave;
  int newest = 0, older = 0;
  for (uint at = 0; wave.size() < count; at = blocks[at] & 1 ? 9 * loopBlock : at + 9) {
    uint shift = blocks[at] / 16, filter = blocks[at] / 4 % 4;
    for (uint index = 0; index < 16; index++) {
      int nibble = signExtend<4>(blocks[at + 1 + index / 2] >> (index % 2 ? 0 : 4));
      // Shifts past 12 keep only the sign, as -2048 or 0. A shift of 0 halves the nibble, so -1
      // stays -1.
      int value = shift <= 12 ? floorOf(std::ldexp(nibble, int(shift) - 1)) : nibble < 0 ? -2048 : 0;
      value += floorOf(newest * Newest[filter]) + floorOf(older * Older[filter]);
      // Saturated at 16 bits, then wrapped to 15: a value of 16384 goes on as -16384, also into
      // the next filter step.
      older = std::exchange(newest, signExtend<15>(std::clamp(value, -32768, 32767)));
      wave.push_back(newest);
    }
  }
  return wave;
}

// A voice's output at half the full envelope, at a position in 4096ths of a sample.
int outputAt(const std::vector<int>& wave, uint position) {
  uint phase = position / 16 % 256;
  auto tap = [&](uint index, uint entry) {
    return floorOf(wave[position / 4096 + index] * GaussianTable[entry] / 1024.0);
  };
  int sum = int16(tap(0, 255 - phase) + tap(1, 511 - phase) + tap(2, 256 + phase)) + tap(3, phase);
  // Halving for the envelope and dropping the low bit are one step: a sum of 7 gives 2, not 3.
  return 2 * floorOf(std::clamp(sum, -32768, 32767) / 4.0);
}

// Every shift with every filter, over noise.
Bytes everyKindOfBlock() {
  Bytes blocks = pattern(64 * 9);
  // The header holds the shift, then two bits of filter, then the loop and end bits, so 4 * block
  // runs through all 16 shifts with all four filters. Block 63 alone gets both flags.
  for (uint block = 0; block < 64; block++) blocks[9 * block] = 4 * block;
  blocks[63 * 9] |= 3;
  return blocks;
}

TEST(DspVoices, TheGaussianTableIsTheConsoles) {
  uint32 crc = ~0u;
  for (uint16 entry : GaussianTable) {
    crc ^= entry;
    for (uint step = 0; step < 16; step++) crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
  }
  EXPECT_EQ(~crc, 0x84e6047a);
  // Over the 256 phases outputAt uses each entry twice, so its four weights add up to 2 * 262146 /
  // 256 on average, just over 2048. Divided by 1024, they make 16-bit levels of the 15-bit wave.
  EXPECT_EQ(std::accumulate(GaussianTable.begin(), GaussianTable.end(), 0), 262'146);
}

TEST(DspVoices, EachDecodesInterpolatesAndLoopsItsSampleExactly) {
  const uint pitches[8] = {0x1000, 0x0fff, 0x3fff, 0x0d37, 0x2001, 0xd234, 0x1800, 0x3000};
  const Bytes blocks = everyKindOfBlock();
  const auto wave = decode(blocks, 40, 6000);

  for (uint voice = 0; voice < 8; voice++) {
    DspBench m;
    m.prepare(voice, blocks, 40, pitches[voice]);
    m.set({{m.VOLR, 0x40}}, voice);
    m.set({{m.KON, 1 << voice}});
    m.play(1400);

    auto left = m.heard(0), right = m.heard(1);
    for (uint n = 0; n < left.size(); n++) {
      int output = n < m.FirstSound ? 0 : outputAt(wave, (n - m.FirstSound) * (pitches[voice] & 0x3fff));
      ASSERT_EQ(left[n], output) << "voice " << voice << ", sample " << n;
      ASSERT_EQ(right[n], -output / 2) << "voice " << voice << ", sample " << n;
    }
    // Even the slowest pitch, 0x0d37, passes about 1150 wave samples in this time, more than the
    // 1024 before the first loop.
    EXPECT_EQ(dsp.read(m.ENDX), 1 << voice);
  }
}

TEST(DspVoices, AVoiceIsModulatedByTheOneBeforeButVoiceZeroByNone) {
  const Bytes blocks = everyKindOfBlock();
  const auto wave = decode(blocks, 0, 2000);
  const auto level = decode(DspBench::steady(4), 0, 16);

  for (uint voice : {0, 3}) {
    uint before = (voice + 7) % 8;
    DspBench m;
    m.prepare(voice, blocks);
    m.prepare(before, m.steady(4));
    m.set({{m.VOLL, 0}}, before);
    m.set({{m.PMON, 1 << voice}, {m.KON, 1 << voice | 1 << before}});
    m.play(500);

    // A 32nd of the other voice's output scales the pitch in 1024ths, which at 0x1000 makes 4 for
    // each step.
    uint pitch = 0x1000 + (voice ? outputAt(level, 0) / 32 * 4 : 0);
    auto left = m.heard(0);
    for (uint n = m.FirstSound; n < left.size(); n++) {
      ASSERT_EQ(left[n], outputAt(wave, (n - m.FirstSound) * pitch)) << voice << " " << n;
    }
  }
}

TEST(DspVoices, NoiseReplacesTheSample) {
  DspBench m;
  m.prepare(1, m.steady(4));
  m.set({{m.FLG, 0x3f}, {m.NON, 2}, {m.KON, 2}});
  m.play(300);

  // The register is a window on the sequence b[n + 15] = b[n] xor b[n + 1].
  std::vector<int> sequence(15);
  sequence[14] = 1;
  auto left = m.heard(0);
  for (uint n = 0; n < left.size(); n++) {
    sequence.push_back(sequence[n] ^ sequence[n + 1]);
    int window = 0;
    for (uint place = 0; place < 15; place++) window |= sequence[n + place] << place;
    ASSERT_EQ(left[n], n < m.FirstSound ? 0 : signExtend<15>(window) & ~1) << n;
  }
}

TEST(DspVoices, TheMixSaturatesAndMuteSilencesIt) {
  DspBench m;
  for (uint voice = 0; voice < 8; voice++) m.prepare(voice, m.steady(7));
  m.set({{m.MVOLL, 64}, {m.KON, 0xff}});
  m.play(20);
  // Each voice puts out about 14336, of which OUTX shows the top byte, 7 << 3. Eight of them drive
  // the mix to -32768, and a master volume of 64 in 128 halves that.
  EXPECT_EQ(m.heard(0).back(), -16384);
  EXPECT_EQ(m.heard(1).back(), -32768) << "-128 times -32768 wraps";
  EXPECT_EQ(dsp.read(0x70 + m.OUTX), 7 << 3);

  m.set({{m.FLG, 0x60}});
  m.play(3);
  EXPECT_EQ(m.heard(0).back(), 0);
}

TEST(DspVoices, ALastBlockThatDoesNotLoopIsSilentAndRaisesTheEndFlag) {
  DspBench m;
  Bytes blocks(3 * 9, 0x44);
  blocks[0] = blocks[9] = 0xc0;
  blocks[18] = 0xc1;
  m.prepare(2, blocks);
  m.set({{m.KON, 4}});

  // Decoding runs twelve samples ahead of what is heard.
  m.play(m.FirstSound + 26);
  auto left = m.heard(0);
  // The voice is cut off when decoding reaches the last block, not when the sound gets there, so
  // only 22 of the 32 samples before it are heard. The end flag comes up later still.
  EXPECT_EQ(std::ranges::count_if(left, [](int level) { return level != 0; }), 32 - 12 + 2);
  EXPECT_EQ(dsp.read(m.ENDX), 0);
  m.play(16);
  EXPECT_EQ(dsp.read(m.ENDX), 4);

  m.set({{m.KON, 4}});
  m.play(4);
  EXPECT_EQ(dsp.read(m.ENDX), 0) << "a key-on clears it";
  m.play(50);
  EXPECT_EQ(dsp.read(m.ENDX), 4);
  m.set({{m.ENDX, 0xff}});
  m.play(1);
  EXPECT_EQ(dsp.read(m.ENDX), 0) << "so does any write";
}

}  // namespace
}  // namespace Tests
