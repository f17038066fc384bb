// The S-DSP with its registers at hand, unmuted, with unity volumes but for the sign.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "tests/sfc/smp/sound-bench.hpp"

namespace Tests {

struct DspBench : SoundBench {
  // clang-format off
  enum : uint {
    VOLL, VOLR, PITCHL, PITCHH, SRCN, ADSR1, ADSR2, GAIN, ENVX, OUTX, FIR = 0x0f,
    MVOLL = 0x0c, MVOLR = 0x1c, EVOLL = 0x2c, EVOLR = 0x3c, KON = 0x4c, KOFF = 0x5c, FLG = 0x6c, ENDX = 0x7c,
    EFB = 0x0d, PMON = 0x2d, NON = 0x3d, EON = 0x4d, DIR = 0x5d, ESA = 0x6d, EDL = 0x7d,
  };
  // clang-format on

  // Keys are first polled in sample 1, and a voice takes a sample to notice and five to start.
  static constexpr uint FirstSound = 8;
  static constexpr uint Directory = 0x0200;

  DspBench() {
    dsp.apuRAM.fill(0);
    set({{FLG, 0x20}, {DIR, Directory >> 8}, {MVOLL, -128}, {MVOLR, -128}});
  }

  static void set(std::initializer_list<std::pair<uint, int>> writes, uint voice = 0) {
    for (auto [name, data] : writes) dsp.write(16 * voice + name, data);
  }

  // Gives a voice a sample of its own, at half the full envelope.
  static void prepare(uint voice, const Bytes& blocks, uint loopBlock = 0, uint pitch = 0x1000) {
    uint start = 0x1000 * (voice + 1), source = 0xf0 + voice;
    std::ranges::copy(blocks, &dsp.apuRAM[start]);
    writeLittle(&dsp.apuRAM[Directory + 4 * source], 4, (start + 9 * loopBlock) << 16 | start);
    set({{VOLL, -128}, {VOLR, -128}, {PITCHL, pitch}, {PITCHH, pitch >> 8}, {SRCN, source}, {GAIN, 0x40}},
        voice);
  }

  // One looping block of a constant level.
  static Bytes steady(uint nibble) {
    Bytes block(9, nibble * 0x11);
    block[0] = 0xc3;
    return block;
  }
};

}  // namespace Tests
