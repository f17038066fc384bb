// A console in which the test plays the sound program's part, with real, timed bus cycles of the S-SMP.
// The mixer runs at the S-DSP's own rate, so that its samples come out unchanged.
#pragma once

#include <functional>
#include <vector>

#include "emulator/audio.hpp"
#include "sfc/dsp/dsp.hpp"
#include "sfc/smp/smp.hpp"
#include "sfc/system/system.hpp"
#include "tests/support/machine.hpp"

namespace Tests {

using SuperFamicom::dsp;
using SuperFamicom::smp;

struct SoundBench : Machine {
  static constexpr uint CyclesPerSample = 32;
  static constexpr uint16 IdleAddress = 0x0000;  // what the S-SMP reads while it passes time: RAM

  SoundBench() {
    Emulator::audio.reset(2u, 32040.0);
    bootIdle();
    smp.create(serve, smp.frequency());
  }

  // No time passes for the S-SMP between one job and the next.
  void onSmp(std::function<void()> work) {
    job = std::move(work);
    while (job) SuperFamicom::system.run();
  }

  uint8 peek(uint16 address) {
    uint8 data = 0;
    onSmp([&] { data = smp.read(address); });
    return data;
  }

  void poke(uint16 address, uint8 data) {
    onSmp([&] { smp.write(address, data); });
  }

  void idle(uint cycles) {
    onSmp([&] {
      while (cycles--) smp.idle(IdleAddress);
    });
  }

  void play(uint count) { idle(count * CyclesPerSample); }

  // One channel of all that the S-DSP has put out, less the two frames by which the resampler lags.
  std::vector<int> heard(uint channel) const {
    std::vector<int> levels;
    for (uint index = 4 + channel; index < samples.size(); index += 2) levels.push_back(samples[index]);
    return levels;
  }

private:
  // Between two jobs the S-SMP is at its safe point, and waits there for the next.
  static void serve() {
    while (true) {
      SuperFamicom::scheduler.synchronize();
      if (!job) {
        SuperFamicom::scheduler.exitAtSafePoint(Emulator::Scheduler::Event::Step);
        continue;
      }
      job();
      job = nullptr;
      smp.synchronizeDSP();
      SuperFamicom::scheduler.exit(Emulator::Scheduler::Event::Step);
    }
  }

  static inline std::function<void()> job;
};

}  // namespace Tests
