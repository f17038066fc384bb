// A state taken while a chip is busy, restored into a machine that has just been switched on, goes on
// exactly as the machine that it was taken from; and taking it changes nothing about the run, as rewind,
// run-ahead and netplay save at every frame.
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/support/picture.hpp"
#include "tests/workloads/workloads.hpp"

namespace Tests {
namespace {

// What a machine does after a state: every picture, all the sound, and the state at the end.
struct Sequel {
  std::vector<uint64_t> pictures;
  std::vector<int16_t> sound;
  Tools::Bytes state;
};

// A host that runs ahead saves before every frame.
Sequel goOn(Tools::Host& host, bool savingEachFrame = false) {
  Sequel sequel;
  size_t heard = host.samples.size();
  for (uint frame = 0; frame < 60; frame++) {
    if (savingEachFrame) host.saveState();
    host.run();
    sequel.pictures.push_back(digestOf(host.frame.pixels));
  }
  sequel.sound.assign(host.samples.begin() + heard, host.samples.end());
  sequel.state = host.saveState();
  return sequel;
}

void expectSame(const Sequel& first, const Sequel& second) {
  auto [picture, other] = std::ranges::mismatch(first.pictures, second.pictures);
  EXPECT_EQ(picture, first.pictures.end())
      << "the pictures differ from frame " << picture - first.pictures.begin();
  EXPECT_TRUE(first.sound == second.sound);
  auto [byte, otherByte] = std::ranges::mismatch(first.state, second.state);
  EXPECT_EQ(byte, first.state.end()) << "the states differ at offset " << byte - first.state.begin();
}

std::string nameOf(const testing::TestParamInfo<std::string>& test) {
  std::string name = test.param;
  std::ranges::replace(name, '-', '_');
  return name;
}

struct Continuity : testing::TestWithParam<std::string> {
  Workload workload() const { return {TOVIK_BUILD_DIR "tovik_libretro.so", GetParam()}; }
};

TEST_P(Continuity, ARestoredStateGoesOnAsTheMachineItWasTakenFrom) {
  Tools::Bytes state;
  Sequel first;
  {
    Workload original = workload();
    original.host.run(33);
    state = original.host.saveState();
    first = goOn(original.host);
  }
  Workload restored = workload();
  ASSERT_TRUE(restored.host.loadState(state));
  expectSame(first, goOn(restored.host));
}

// The units meet at their safe points at the end of every frame, so that a save finds them there; the Super
// Game Boy's Game Boy meets on its own threads as the ICD2 arrives.
struct Saving : Continuity {
  // What the machine does after 33 frames when nothing saves.
  Sequel plainRun() const {
    Workload plain = workload();
    plain.host.run(33);
    return goOn(plain.host);
  }
};

TEST_P(Saving, AtEveryFrameChangesNothing) {
  Sequel first = plainRun();
  Workload saving = workload();
  saving.host.run(33);
  expectSame(first, goOn(saving.host, true));
}

// A host that runs one frame ahead runs each frame twice: once unseen, then saves, shows the next frame and
// loads the state again, into the machine that has run on. It shows each picture a frame early.
TEST_P(Saving, RunningAheadShowsThePicturesOfThePlainRun) {
  Sequel plain = plainRun();
  Workload ahead = workload();
  ahead.host.run(33);
  std::vector<uint64_t> shown;
  for (uint frame = 0; frame + 1 < plain.pictures.size(); frame++) {
    ahead.host.run();
    Tools::Bytes state = ahead.host.saveState();
    ahead.host.run();
    shown.push_back(digestOf(ahead.host.frame.pixels));
    ASSERT_TRUE(ahead.host.loadState(state));
  }
  ahead.host.run();
  auto [picture, other] = std::mismatch(shown.begin(), shown.end(), plain.pictures.begin() + 1);
  EXPECT_EQ(picture, shown.end()) << "the pictures differ from frame " << picture - shown.begin();
  auto end = ahead.host.saveState();
  auto [byte, otherByte] = std::ranges::mismatch(plain.state, end);
  EXPECT_EQ(byte, plain.state.end()) << "the states differ at offset " << byte - plain.state.begin();
}

INSTANTIATE_TEST_SUITE_P(Busy, Continuity,
                         testing::Values("demo", "heavy", "scramble-2", "scramble-9", "sa1", "sa1-scramble-1",
                                         "superfx", "superfx-scramble-1", "dsp", "dsp-scramble-1",
                                         "st010-scramble-1", "st018", "cx4", "cx4-scramble-1", "spc7110",
                                         "spc7110-scramble-1", "sdd1-scramble-1", "sgb", "sgb-scramble-1",
                                         "sgb-idle", "sgb-oam-dma", "mode7", "cgram-dma", "coldata",
                                         "superfx-flat", "sa1-flat", "cx4-flat", "st018-flat", "vram-dma",
                                         "mode7-stream", "hires", "dsp-scramble-2", "sgb-scramble-2",
                                         "long-dma-blank", "long-dma-vblank", "sound-phases", "sound-ports",
                                         "sound-timers"),
                         nameOf);

INSTANTIATE_TEST_SUITE_P(Busy, Saving,
                         testing::Values("demo", "heavy", "scramble-2", "sa1", "dsp", "dsp-scramble-1",
                                         "dsp-scramble-2", "st010-scramble-1", "st018", "st018-flat", "cx4",
                                         "cx4-scramble-1", "cx4-flat", "spc7110", "spc7110-scramble-1",
                                         "sdd1-scramble-1", "sgb", "sgb-scramble-1", "sgb-scramble-2",
                                         "sgb-idle", "sgb-oam-dma", "mode7", "hires", "cgram-dma", "coldata",
                                         "superfx-flat", "sa1-flat", "scramble-9", "sa1-scramble-1",
                                         "superfx", "superfx-scramble-1", "vram-dma", "mode7-stream",
                                         "sound-phases", "sound-ports", "sound-timers"),
                         nameOf);

}  // namespace
}  // namespace Tests
