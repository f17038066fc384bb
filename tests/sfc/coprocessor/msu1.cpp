#include <algorithm>
#include <gtest/gtest.h>

#include "sfc/cpu/cpu.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

// A steady level: half of full scale on the left, minus a quarter on the right.
Bytes track(uint samples, uint8 loopPoint) {
  Bytes file = {'M', 'S', 'U', '1', loopPoint, 0, 0, 0};
  while (samples--) file.insert(file.end(), {0x00, 0x40, 0x00, 0xe0});
  return file;
}

struct Msu1 : testing::Test {
  static constexpr uint8 Ready = 0x02, Missing = 0x0a, Playing = 0x12, Repeating = 0x32;

  Msu1() {
    machine.bootIdle(
        game("  msu1\n    map address=00:2000-2007\n    track number=7 name=theme.bin\n"
             "    track number=8 name=../secret\n",
             {{"msu1.rom", pattern(0x200)},
              {"track-1.pcm", track(2500, 100)},
              {"theme.bin", track(10, 0)},
              {"../secret", track(10, 0)},
              {"track-2.pcm", bytesOf("RIFF1234")}}));
  }

  uint8 select(uint16 number) {
    machine.write16(0x2004, number);
    return status();
  }

  uint8 status() { return machine.read(0x2000); }

  Machine machine;
};

TEST_F(Msu1, TheDataPortReadsFromWhereItWasSentAlsoAfterARestore) {
  EXPECT_EQ(machine.read(0x2002, 6), bytesOf("S-MSU1"));
  machine.write(0x2000, Bytes{0xfd, 0x01, 0, 0});
  Bytes data = pattern(0x200);
  EXPECT_EQ(machine.read(0x2001), data[0x1fd]);
  machine.loadState(machine.saveState());
  EXPECT_EQ(machine.read(0x2001, 3, 0), (Bytes{data[0x1fe], data[0x1ff], 0}));
}

TEST_F(Msu1, OnlyAProperTrackInsideTheFolderPlays) {
  EXPECT_EQ(select(7), Ready);
  for (uint number : {0, 2, 8}) EXPECT_EQ(select(number), Missing) << number;
  machine.write(0x2007, 1);
  EXPECT_EQ(status(), Missing);
}

TEST_F(Msu1, ATrackEndsRepeatsOrResumes) {
  // 2500 samples last a little over three frames.
  machine.run();
  select(1);
  machine.write(0x2007, 1);
  machine.run(3);
  EXPECT_EQ(status(), Playing);
  machine.write(0x2007, 4);
  select(7);
  select(1);
  machine.write(0x2007, 1);
  machine.run();
  EXPECT_EQ(status(), Ready);
  machine.write(0x2007, 3);
  machine.run(8);
  EXPECT_EQ(status(), Repeating);
}

// Track 1 lasts a little over three frames, and theme.bin only ten samples.
TEST_F(Msu1, AStateGoesOnWithItsOwnTrack) {
  select(1);
  machine.write(0x2007, 1);
  Bytes playing = machine.saveState();
  select(7);
  machine.write(0x2007, 1);
  ASSERT_TRUE(machine.loadState(playing));
  machine.run(2);
  EXPECT_EQ(status(), Playing);
}

TEST_F(Msu1, SavingDoesNotChangeThePlayingTrack) {
  select(1);
  machine.write(0x2007, 3);
  machine.write(0x2004, 2);
  machine.saveState();
  EXPECT_EQ(status(), Repeating);
}

// While nothing plays, the unit runs its time up to the S-CPU's at once. Reading the status about twice a
// sample cuts that time into steps of a sample or less; the sound, the state and what the S-CPU reads must
// not tell the two apart, nor where a track started in the middle of what would have been one turn has got.
TEST_F(Msu1, SilenceAndATrackStartedInItDoNotDependOnHowOftenTheStatusIsRead) {
  select(1);
  EXPECT_TRUE(machine.continuesIdentically());
  Bytes start = machine.saveState();
  auto play = [&](bool looking) {
    EXPECT_TRUE(machine.loadState(start));
    machine.samples.clear();
    std::vector<uint8> seen;
    machine.onCpu([&] {
      for (uint read = 0; read < 3000; read++) {
        for (uint idle = 0; idle < 40; idle++) SuperFamicom::cpu.idle();
        // An unmapped address next to the ports takes the same time.
        seen.push_back(SuperFamicom::cpu.read(looking ? 0x2000 : 0x2008));
      }
      SuperFamicom::cpu.write(0x2007, 1);
    });
    machine.run(2);
    if (looking) {
      EXPECT_EQ(seen, std::vector<uint8>(seen.size(), Ready));
    }
    auto result = std::pair{machine.samples, machine.saveState()};
    // The console's mute is still on, so the track is heard only in how far it has got.
    EXPECT_EQ(status(), Playing);
    return result;
  };
  auto [sound, state] = play(false);
  auto [soundLooking, stateLooking] = play(true);
  EXPECT_EQ(soundLooking, sound);
  EXPECT_EQ(stateLooking, state);
}

}  // namespace
}  // namespace Tests
