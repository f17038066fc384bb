// The threads meet at their safe points at the end of every frame, so that a state can be taken between any
// two. Where a thread waits, and for how long, may not change one cycle of the run: every picture and every
// sample is the same whether the threads never meet, meet at each frame's end, or meet besides at places
// drawn at random in the middle of frames. And every run of the host is one frame of the console.
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/picture.hpp"
#include "tests/workloads/workloads.hpp"

namespace Tests {
namespace {

struct Playing {
  std::vector<uint64_t> pictures;
  std::vector<int16_t> sound;
  std::vector<unsigned> framesPerRun;
  std::vector<unsigned> runsWithoutState;  // after which the threads had not met
};

constexpr unsigned Frames = 120;

Playing play(const std::string& name, const char* meetings) {
  setenv("TOVIK_MEETINGS", meetings, 1);
  Workload workload(TOVIK_BUILD_DIR "tovik_libretro.so", name);
  unsetenv("TOVIK_MEETINGS");
  Playing playing;
  for (unsigned frame = 0; frame < Frames; frame++) {
    unsigned before = workload.host.frames;
    workload.host.run();
    playing.framesPerRun.push_back(workload.host.frames - before);
    playing.pictures.push_back(digestOf(workload.host.frame.pixels));
    if (!workload.host.core.serialize_size()) playing.runsWithoutState.push_back(frame);
  }
  playing.sound = workload.host.samples;
  return playing;
}

// A run that met has gone on a little past its last frame's end, so its sound may run on further.
void expectSame(const Playing& expected, const Playing& actual, const char* how) {
  auto [picture, other] = std::ranges::mismatch(expected.pictures, actual.pictures);
  EXPECT_EQ(picture, expected.pictures.end())
      << how << ": the pictures differ from frame " << picture - expected.pictures.begin();
  auto [sample, otherSample] = std::ranges::mismatch(expected.sound, actual.sound);
  EXPECT_TRUE(sample == expected.sound.end() || otherSample == actual.sound.end())
      << how << ": the sound differs from sample " << (sample - expected.sound.begin()) / 2;
}

void expectOneFramePerRun(const Playing& playing, const char* how) {
  auto many = std::ranges::find_if(playing.framesPerRun, [](unsigned frames) { return frames != 1; });
  EXPECT_EQ(many, playing.framesPerRun.end())
      << how << ": run " << many - playing.framesPerRun.begin() << " gave " << *many << " frames";
}

struct Meetings : testing::TestWithParam<std::string> {};

TEST_P(Meetings, ChangeNothingAndEveryRunIsOneFrame) {
  Playing plain = play(GetParam(), "never");
  expectOneFramePerRun(plain, "without meetings");
  Playing met = play(GetParam(), "at frame ends");
  expectOneFramePerRun(met, "meeting at frame ends");
  expectSame(plain, met, "meeting at frame ends");
  EXPECT_EQ(met.runsWithoutState, std::vector<unsigned>{}) << "the threads did not meet after these runs";
  for (const char* seed : {"wandering 1", "wandering 2"}) {
    Playing wandering = play(GetParam(), seed);
    expectOneFramePerRun(wandering, seed);
    expectSame(plain, wandering, seed);
  }
}

// Every frame of the console ends inside a DMA, in which the threads meet. The first frame runs from power-on
// to the start of line 241, and every later one is 262 lines of 1,364 clocks, a line of every other frame 4
// clocks shorter, at 315/88 * 6 MHz. The host takes the sound at 44,100 Hz, which the resampler holds back by
// a few samples.
TEST(Meetings, NineHundredRunsAreNineHundredFramesAndTheirSound) {
  constexpr double MasterClock = 315.0 / 88 * 6'000'000, HostRate = 44'100;
  constexpr double ClocksPerFrame = 262 * 1364 - 2, ClocksOfFirstFrame = 241 * 1364;
  constexpr unsigned Runs = 900;
  Workload workload(TOVIK_BUILD_DIR "tovik_libretro.so", "dark-vram-dma");
  workload.host.run(Runs);
  EXPECT_EQ(workload.host.frames, Runs);
  double clocks = ClocksOfFirstFrame + (Runs - 1) * ClocksPerFrame;
  EXPECT_NEAR(workload.host.samples.size() / 2, clocks / MasterClock * HostRate, 16);
}

std::vector<std::string> workloads() {
  std::vector<std::string> names = benchmarks();
  for (std::string name :
       {"long-dma-blank", "long-dma-vblank", "cx4", "st018", "scramble-1", "scramble-2", "scramble-5",
        "sa1-scramble-1", "superfx-scramble-1", "sgb-scramble-1", "dsp-scramble-1", "st010-scramble-1",
        "spc7110-scramble-1", "sdd1-scramble-1", "sound-phases", "sound-ports", "sound-timers"})
    names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Workloads, Meetings, testing::ValuesIn(workloads()), [](auto& test) {
  std::string name = test.param;
  std::ranges::replace(name, '-', '_');
  return name;
});

}  // namespace
}  // namespace Tests
