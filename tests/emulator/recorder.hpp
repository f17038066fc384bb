// A fixture that is the platform, and keeps the sound and the picture that it is given.
#pragma once

#include <gtest/gtest.h>
#include <vector>

#include "emulator/platform.hpp"

namespace Tests {

struct Recorder : testing::Test, Emulator::Platform {
  Recorder() { Emulator::platform = this; }
  ~Recorder() { Emulator::platform = nullptr; }

  void audioSample(const double* samples, uint channels) override {
    sound.emplace_back(samples, samples + channels);
  }

  void videoRefresh(const uint32_t* data, uint pitch, uint width, uint height) override {
    EXPECT_EQ(pitch, width * 4);
    picture.clear();
    for (uint y = 0; y < height; y++) picture.emplace_back(data + y * width, data + (y + 1) * width);
  }

  int16_t inputPoll(uint, uint, uint) override { return 0; }

  using Picture = std::vector<std::vector<uint32_t>>;
  std::vector<std::vector<double>> sound;
  Picture picture;
};

}  // namespace Tests
