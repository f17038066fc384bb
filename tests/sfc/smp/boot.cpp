/*
 * Plays the S-CPU's part in the S-SMP's boot protocol and checks what the boot program leaves in
 * sound RAM and registers. After the greeting 0xaa, 0xbb, a command gives an address and says
 * whether a block or a jump follows, and a block's bytes go out one by one. Each count must be
 * echoed in port 0 before the next is sent, or the S-SMP could miss one.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "sfc/cpu/cpu.hpp"
#include "tests/sfc/smp/sound-bench.hpp"

namespace Tests {
namespace {

using SuperFamicom::cpu;

// The S-CPU's side of the boot protocol.
struct Uploader : Machine {
  Uploader() {
    bootIdle();
    // Filled before the greeting, which follows the clearing, so that the zeros the boot program
    // writes stand out.
    dsp.apuRAM.fill(Untouched);
    awaitGreeting();
  }

  void await(uint port, uint8 value) {
    onCpu([&] {
      for (uint tries = 0; cpu.read(0x2140 + port) != value; tries++)
        ASSERT_LT(tries, 100'000u) << "no answer";
    });
  }

  void awaitGreeting() {
    await(0, 0xaa);
    await(1, 0xbb);
  }

  // As a 16-bit store does it: port 0 first.
  void send(uint8 count, uint8 data) {
    write(0x2140, {count, data});
    await(0, count);
  }

  void command(uint8 count, uint16 address, uint8 blockFollows) {
    // The address must be in ports 2 and 3 before the count in port 0 changes, since that change
    // is what the boot program waits for.
    write16(0x2142, address);
    send(count, blockFollows);
  }

  void block(const Bytes& data) {
    // The count is cut to 8 bits, so index 256 goes out as 0 again.
    for (uint index = 0; index < data.size(); index++) send(index, data[index]);
  }

  static constexpr uint8 Untouched = 0xff;  // also STOP, wherever the S-SMP may jump
};

Bytes soundRam(uint address, uint size) { return {&dsp.apuRAM[address], &dsp.apuRAM[address + size]}; }

TEST(SmpBoot, ItClearsTheDirectPageAndStartsAProgramWithZeroedRegisters) {
  Uploader m;
  EXPECT_EQ(dsp.apuRAM[0], m.Untouched);
  EXPECT_EQ(soundRam(0x01, 0xef), Bytes(0xef, 0));
  EXPECT_EQ(soundRam(0x100, 0x100), Bytes(0x100, m.Untouched));

  m.command(0xcc, 0x3456, 0);
  m.run();
  EXPECT_TRUE(smp.r.stop);
  // One past 0x3456, as the S-SMP has fetched the STOP there.
  EXPECT_EQ(smp.r.pc, 0x3457);
  EXPECT_EQ((Bytes{smp.r.a, smp.r.x, smp.r.y, smp.r.s}), (Bytes{0, 0, 0, 0xef}));
  EXPECT_EQ(soundRam(0, 2), (Bytes{0x56, 0x34}));
}

TEST(SmpBoot, BlocksCrossPagesAndAnyValueAheadOfTheCountEndsThem) {
  struct Case {
    uint address, size, ahead;
  };

  Uploader m;
  uint8 next = 0xcc;
  const Case cases[] = {{0x02f0, 600, 1}, {0x7f80, 0x200, 2}, {0x9000, 1, 0x80}, {0xfe00, 0x1ff, 3}};
  for (auto [address, size, ahead] : cases) {
    m.command(next, address, 0x80);
    m.block(pattern(size, address));
    // After 600 bytes the last count was 599, or 0x57, and 0x58 would mean another byte; 601 gives
    // 0x59, which ends the block.
    next = size + ahead;
  }
  m.command(next, 0x1000, 0);
  m.run();

  EXPECT_EQ(smp.r.pc, 0x1001);
  for (auto [address, size, ahead] : cases) {
    EXPECT_EQ(soundRam(address, size), pattern(size, address)) << address;
    EXPECT_EQ(dsp.apuRAM[address + size], m.Untouched) << address;
  }
}

TEST(SmpBoot, AByteTakesTwentyFiveCycles) {
  Uploader m;
  m.command(0xcc, 0x0200, 1);
  m.send(0, 0);
  double seconds = 0;
  m.onCpu([&] {
    uint128 start = cpu.clock();
    for (uint count = 1; count <= 200; count++) {
      cpu.write(0x2140, count);
      while (cpu.read(0x2140) != count) continue;
    }
    seconds = double(cpu.clock() - start) / double(Emulator::Thread::Second);
  });
  // 1,025,280 is 32,040 samples a second times 32 cycles each, so this is the number of cycles per
  // byte.
  EXPECT_NEAR(seconds * 1'025'280 / 200, 25, 0.05);
}

TEST(SmpBoot, AProgramCanRestartItWithOrWithoutTheClearing) {
  Uploader m;
  m.command(0xcc, 0x0010, 1);
  m.block({0x42});
  m.command(0x02, 0xffc9, 0);
  m.awaitGreeting();
  EXPECT_EQ(dsp.apuRAM[0x10], 0x42);
  m.command(0xcc, 0xffc0, 0);
  // Port 0 still holds 0xcc, the value the boot program waits for after its greeting; left there,
  // it would start a transfer at once and the greeting could be missed.
  m.write(0x2140, 0);
  m.awaitGreeting();
  EXPECT_EQ(dsp.apuRAM[0x10], 0);
}

TEST(SmpBoot, TheConsoleDoesNotLoadWithoutIt) {
  Machine m;
  m.folders[0].erase("ipl.rom");
  EXPECT_FALSE(m.load(lorom(program("sfc/smp/upload"))));
}

TEST(SmpBoot, AnUploadedProgramPlaysItsSampleAcrossASaveUntilReset) {
  Machine m;
  m.boot(lorom(program("sfc/smp/upload")));
  m.run(3);
  EXPECT_EQ(smp.portRead(3), 0x5d);
  EXPECT_TRUE(m.continuesIdentically());
  EXPECT_TRUE(smp.r.wait);

  m.samples.clear();
  m.run(12);
  std::vector<int> left;
  for (uint index = 0; index < m.samples.size(); index += 2) {
    left.push_back(m.samples[index]);
    ASSERT_EQ(m.samples[index + 1], 0);
  }
  uint periods = 0;
  for (uint index = 1; index < left.size(); index++) periods += left[index - 1] < 0 && left[index] >= 0;
  // 4 << 12, halved by the envelope, the voice's volume and the main volume.
  EXPECT_NEAR(std::ranges::max(left), 2048, 30);
  // A period is 64 samples at 32,040 Hz, so the level crosses zero upwards about 500.6 times a
  // second.
  EXPECT_NEAR(periods, left.size() * (32040.0 / 64) / m.SampleRate, 1);

  Bytes sample = soundRam(0x1200, 0x100);
  m.interface.reset();
  EXPECT_FALSE(smp.r.wait);
  EXPECT_EQ(smp.r.pc, 0xffc0);
  EXPECT_TRUE(dsp.mute());
  EXPECT_EQ(soundRam(0x1200, 0x100), sample);
}

}  // namespace
}  // namespace Tests
