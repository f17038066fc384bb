#include <algorithm>

#include "tests/gb/console.hpp"

namespace GameBoy {
namespace {

// In processor clocks, which come two to a sample.
constexpr uint SequencerStep = 8192;
constexpr uint8 Trigger = 0x80, Counter = 0x40;

struct GameBoyApu : testing::Test {
  GameBoyApu() { console.write({{NR52, 0x80}, {NR50, 0x77}, {NR51, 0xff}}); }

  // The sum of the channels' levels, for each of the next samples.
  std::vector<int> levels(uint count) {
    console.left.clear();
    console.run(count * 2);
    std::vector<int> sums;
    for (int sample : console.left) sums.push_back((sample + 8192) / 256);
    return sums;
  }

  static uint playing() { return bus.read(NR52) & 15; }

  Console console;
};

TEST_F(GameBoyApu, BitsWithoutAFieldReadAsOnes) {
  const Bytes cleared = {0x80, 0x3f, 0x00, 0xff, 0xbf, 0xff, 0x3f, 0x00, 0xff, 0xbf, 0x7f, 0xff,
                         0x9f, 0xff, 0xbf, 0xff, 0xff, 0x00, 0x00, 0xbf, 0x00, 0x00, 0x70, 0xff};
  for (uint address = NR10; address < NR52; address++) {
    bus.write(address, 0x5a);
    EXPECT_EQ(bus.read(address), cleared[address - NR10] | 0x5a) << std::hex << address;
  }
  bus.write(NR52, 0);
  for (uint index = 0; index < cleared.size(); index++) {
    bus.write(NR10 + index, 0x7f);
    EXPECT_EQ(bus.read(NR10 + index), cleared[index]) << index;
  }
  bus.write(WaveRAM, 0);
  EXPECT_EQ(bus.read(WaveRAM), 0xa1);
}

TEST_F(GameBoyApu, ASquareHasItsPeriodAndDuty) {
  const int eighths[] = {1, 2, 4, 6};
  for (uint duty = 0; duty < 4; duty++) {
    console.write({{NR21, duty << 6}, {NR22, 0x90}, {NR23, 0xf6}, {NR24, Trigger | 7}});
    levels(160);
    auto period = levels(160);
    EXPECT_EQ(std::ranges::count(period, 9), 20 * eighths[duty]);
    EXPECT_EQ(levels(160), period);
  }
}

TEST_F(GameBoyApu, TheMixerRoutesAndScalesEachSide) {
  console.write({{NR50, 0x31}, {NR51, 0x20}, {NR21, 0xc0}, {NR22, 0xf0}, {NR23, 0xff}, {NR24, Trigger | 7}});
  console.run(64);
  EXPECT_EQ(std::ranges::max(console.left), (15 * 512 - 16384) * 4 / 16);
  EXPECT_EQ(std::ranges::max(console.right), -2048);
  bus.write(NR52, 0);
  console.run(4);
  EXPECT_EQ(console.left.back(), 0);
}

TEST_F(GameBoyApu, LengthCountersRunAt256HzAndOutliveThePowerSwitch) {
  console.write({{NR52, 0}, {NR11, 63}, {NR21, 62}, {NR31, 253}, {NR41, 60}, {NR52, 0x80}});
  console.write({{NR12, 0x08}, {NR22, 0x08}, {NR30, 0x80}, {NR42, 0x08}});
  for (uint16 control : {NR14, NR24, NR34, NR44}) bus.write(control, Trigger | Counter);
  for (uint expected : {0b1111, 0b1110, 0b1100, 0b1000, 0b0000}) {
    EXPECT_EQ(playing(), expected);
    console.run(2 * SequencerStep);
  }
}

TEST_F(GameBoyApu, EnablingALengthCounterAfterALengthStepClocksIt) {
  console.run(100);
  console.write({{NR11, 63}, {NR12, 0x08}, {NR14, Trigger}, {NR14, Counter}});
  EXPECT_EQ(playing(), 0u);
  bus.write(NR14, Trigger | Counter);
  EXPECT_EQ(console.runUntil([] { return !playing(); }), 63 * 2 * SequencerStep - 100 + 4);
}

TEST_F(GameBoyApu, TheEnvelopeStepsAt64Hz) {
  console.write({{NR21, 0x80}, {NR22, 0x32}, {NR23, 0xff}, {NR24, Trigger | 7}});
  for (int volume : {3, 3, 2, 2, 1, 1, 0, 0, 0}) {
    EXPECT_EQ(std::ranges::max(levels(32)), volume);
    console.run(8 * SequencerStep - 64);
  }
}

TEST_F(GameBoyApu, TheSweepSilencesItsChannelBeforeItOverflows) {
  auto start = [&](uint8 sweep, uint frequency) {
    console.write({{NR10, sweep}, {NR12, 0xf0}, {NR13, frequency}, {NR14, Trigger | frequency >> 8}});
    return playing();
  };
  EXPECT_EQ(start(0x01, 0x555), 1u);
  EXPECT_EQ(start(0x01, 0x556), 0u);
  EXPECT_EQ(start(0x19, 0x400), 1u);
  bus.write(NR10, 0x11);
  EXPECT_EQ(playing(), 0u);

  // 512, 768, 1152, 1728: the third step sees 2592 coming.
  start(0x11, 512);
  EXPECT_EQ(console.runUntil([] { return !playing(); }), (2 + 4 + 4) * SequencerStep + 4);
}

// The first fetch comes three clocks after a whole period.
TEST_F(GameBoyApu, TheWaveChannelPlaysItsNibblesFromTheSecond) {
  const std::vector<int> expected[] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 15, 15, 8, 8, 4, 4},
                                       {0, 0, 0, 0, 7, 7, 4, 4, 2, 2},
                                       {0, 0, 0, 0, 3, 3, 2, 2, 1, 1}};
  console.write({{WaveRAM, 0x2f}, {WaveRAM + 1, 0x84}, {NR30, 0x80}, {NR33, 0xfe}});
  for (uint volume = 0; volume < 4; volume++) {
    console.write({{NR32, volume << 5}, {NR34, Trigger | 7}});
    EXPECT_EQ(levels(10), expected[volume]);
    console.write({{NR30, 0}, {NR30, 0x80}, {NR33, 0x00}});
    levels(4);
    bus.write(NR33, 0xfe);
  }
}

// A read reaches playing wave RAM just after the channel fetches; a trigger spoils it where it reaches the
// channel in the clock of a fetch.
TEST_F(GameBoyApu, PlayingWaveRamIsOpenJustAfterAFetchAndATriggerAtOneSpoilsIt) {
  // A period of five clocks of the channel: sample 9 (in byte 4) is fetched in its clock 3 + 5 * 9, 96
  // processor clocks after the trigger, and sample 10 (in byte 5) in its clock 53.
  console.write({{NR30, 0x80}, {NR33, 0xfb}, {NR34, Trigger | 7}});
  console.run(96 - 4);
  EXPECT_EQ(bus.read(WaveRAM), 0xff);
  console.run(4);
  EXPECT_EQ(bus.read(WaveRAM), 0x33);
  console.run(4);
  console.write({{NR34, Trigger | 7}, {NR30, 0}});
  EXPECT_EQ(bus.read(WaveRAM), 0xa1) << "a trigger between fetches";
  console.write({{NR30, 0x80}, {NR34, Trigger | 7}});
  console.run(96 + 8);
  console.write({{NR34, Trigger | 7}, {NR30, 0}});
  EXPECT_EQ(bus.read(WaveRAM), 0x33);
  EXPECT_EQ(bus.read(WaveRAM + 3), 0xf5);
}

TEST(GameBoyApuWave, PlayingWaveRamIsReachedOnlyAsTheChannelFetches) {
  const Bytes samples = {0xff, 0xff, 0x80, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x81};
  const Bytes writes = {0x5a, 0x81, 0x80, 0x81};
  Bytes expected = samples;
  expected.insert(expected.end(), writes.begin(), writes.end());
  Console console(Bytes{});
  EXPECT_EQ(console.findings("wave.gb", expected.size(), 20000), expected);
}

// At every machine cycle of a pass through the 32 samples: where the trigger reaches the channel in the clock
// in which it fetches a sample, what is being read is written at the start of wave RAM. A byte of the first
// four goes to the first byte; one of the others takes the rest of its four along to the first four.
TEST(GameBoyApuWave, ATriggerAtAFetchWritesWhatIsReadAtTheStart) {
  Bytes expected;
  for (uint delay = 0; delay < 130; delay++) {
    Bytes ram;
    for (uint index = 0; index < 16; index++) ram.push_back(0x11 * index);
    // The second trigger, at the end of machine cycle m, reaches the channel in its clock 2m + 1, in which it
    // fetches sample s where 2m + 1 = 3 + 8s.
    uint cycle = delay + 4;
    if (cycle % 4 == 1) {
      uint index = (cycle - 1) / 4 % 32 / 2;
      if (index < 4) {
        ram[0] = ram[index];
      } else {
        std::copy_n(ram.begin() + (index & ~3u), 4, ram.begin());
      }
    }
    expected.insert(expected.end(), ram.begin(), ram.end());
  }
  Console console(Bytes{});
  EXPECT_EQ(console.findings("wave-trigger.gb", expected.size(), 4 * Console::Frame), expected);
}

TEST_F(GameBoyApu, NoiseFollowsItsShiftRegister) {
  // Fifteen ones leave the register before the first zero that it was fed.
  console.write({{NR42, 0xf0}, {NR43, 0x11}, {NR44, Trigger}});
  auto wide = levels(400);
  EXPECT_EQ(std::ranges::find(wide, 15) - wide.begin(), 15 * 16 - 1);

  console.write({{NR43, 0x08}, {NR44, Trigger}});
  levels(100);
  auto narrow = levels(127 * 4);
  EXPECT_EQ(levels(127 * 4), narrow);
  EXPECT_EQ(std::ranges::count(narrow, 15), 63 * 4);
}

}  // namespace
}  // namespace GameBoy
