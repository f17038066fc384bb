/*
 * Checks the S-SMP's registers, timers and wait states with single bus cycles from SoundBench. A
 * peek or poke takes one real cycle and no time passes between two of them, so the calls
 * themselves measure time. TEST and CONTROL decide whether RAM takes writes, whether the boot ROM
 * covers it and whether the timers run, so they are set before what depends on them.
 */
#include <gtest/gtest.h>

#include "sfc/smp/boot-rom.hpp"
#include "tests/sfc/smp/sound-bench.hpp"
#include "tests/support/state.hpp"

namespace Tests {
namespace {

enum : uint16 {
  TESTREG = 0xf0,
  CONTROL,
  DSPADDR,
  DSPDATA,
  CPUIO0,
  AUXIO4 = 0xf8,
  T0DIV = 0xfa,
  T0OUT = 0xfd
};
constexpr uint8 Normal = 0x0a;  // in TEST: RAM writable, timers running

TEST(SmpBus, WritesReachTheRamUnderTheBootRomAndTheRegisters) {
  SoundBench m;
  m.poke(0xffc0, 0x77);
  EXPECT_EQ(m.peek(0xffc0), SuperFamicom::bootROM[0]);
  EXPECT_EQ(smp.readDisassembler(0xffc0), SuperFamicom::bootROM[0]);
  // Clearing bit 7 uncovers the RAM under the boot ROM, where the earlier write landed.
  m.poke(CONTROL, 0x00);
  EXPECT_EQ(m.peek(0xffc0), 0x77);

  m.poke(T0DIV, 0x12);
  m.poke(AUXIO4 + 1, 0x34);
  EXPECT_EQ(m.peek(T0DIV), 0);
  EXPECT_EQ(dsp.apuRAM[T0DIV], 0x12);
  EXPECT_EQ(m.peek(AUXIO4 + 1), 0x34);
  EXPECT_EQ(smp.readDisassembler(AUXIO4 + 1), 0);
}

TEST(SmpBus, TheTestRegisterProtectsOrDisconnectsTheRamUnlessItIsLocked) {
  SoundBench m;
  m.poke(0x1234, 1);
  m.poke(TESTREG, Normal & ~0x02);
  m.poke(0x1234, 2);
  EXPECT_EQ(m.peek(0x1234), 1);

  // Bit 2 cuts RAM off both ways: reads give 0x5a, and the final read of 1 shows that the 3 was
  // not stored.
  m.poke(TESTREG, Normal | 0x04);
  m.poke(0x1234, 3);
  EXPECT_EQ(m.peek(0x1234), 0x5a);

  // With the direct-page flag set, a write to TEST is ignored, so RAM stays cut off.
  smp.r.p.p = true;
  m.poke(TESTREG, Normal);
  EXPECT_EQ(m.peek(0x1234), 0x5a);
  smp.r.p.p = false;
  m.poke(TESTREG, Normal);
  EXPECT_EQ(m.peek(0x1234), 1);
}

TEST(SmpBus, RamAndEverythingElseHaveTheirOwnWaitStates) {
  SoundBench m;
  auto clocksOf = [&](std::function<void()> cycle) {
    uint clocks = 0;
    m.onSmp([&] {
      uint128 before = smp.clock();
      cycle();
      smp.synchronizeDSP();
      clocks = (smp.clock() - before) / smp.scalar();
    });
    return clocks;
  };

  const uint clocks[] = {2, 4, 10, 20};
  for (uint ram = 0; ram < 4; ram++) {
    // The two settings differ in each round, 0 with 3 and 1 with 2, so a cycle that takes the
    // wrong one fails.
    uint io = 3 - ram;
    m.poke(TESTREG, io << 6 | ram << 4 | Normal);
    // Bit 7 maps the boot ROM, whose reads take the wait of the registers; once it is cleared, the
    // same address takes that of RAM.
    m.poke(CONTROL, 0x80);
    EXPECT_EQ(clocksOf([] { smp.idle(AUXIO4); }), clocks[io]);
    EXPECT_EQ(clocksOf([] { smp.idle(0x01f8); }), clocks[io]);
    EXPECT_EQ(clocksOf([] { smp.read(AUXIO4); }), clocks[io]);
    EXPECT_EQ(clocksOf([] { smp.read(0xffc0); }), clocks[io]);
    EXPECT_EQ(clocksOf([] { smp.write(0x01f8, 0); }), clocks[ram]);
    m.poke(CONTROL, 0x00);
    EXPECT_EQ(clocksOf([] { smp.read(0xffc0); }), clocks[ram]);
  }

  // A state brings its own waits into a machine that had others.
  m.poke(TESTREG, 2 << 6 | 1 << 4 | Normal);
  Bytes slow = stateOf(smp);
  m.poke(TESTREG, Normal);
  restore(smp, slow);
  EXPECT_EQ(clocksOf([] { smp.idle(0x01f8); }), clocks[2]);
  EXPECT_EQ(clocksOf([] { smp.write(0x01f8, 0); }), clocks[1]);
}

TEST(SmpRegisters, EachPortIsTwoLatchesAndControlClearsOnlyThoseComingIn) {
  SoundBench m;
  for (uint port = 0; port < 4; port++) {
    smp.portWrite(port, 0x10 + port);
    m.poke(CPUIO0 + port, 0x20 + port);
  }
  auto in = [&] { return Bytes{m.peek(0xf4), m.peek(0xf5), m.peek(0xf6), m.peek(0xf7)}; };
  EXPECT_EQ(in(), (Bytes{0x10, 0x11, 0x12, 0x13}));
  m.poke(CONTROL, 0x10);
  EXPECT_EQ(in(), (Bytes{0, 0, 0x12, 0x13}));
  // Refills a port of the first pair, to show that bit 5 clears only ports 2 and 3.
  smp.portWrite(1, 0x11);
  m.poke(CONTROL, 0x20);
  EXPECT_EQ(in(), (Bytes{0, 0x11, 0, 0}));
  for (uint port = 0; port < 4; port++) EXPECT_EQ(smp.portRead(port), 0x20 + port);
}

TEST(SmpRegisters, TheUpperHalfOfTheDspAddressesIsAReadOnlyMirror) {
  SoundBench m;
  m.poke(DSPADDR, 0x0c);
  m.poke(DSPDATA, 0x55);
  m.poke(DSPADDR, 0x8c);
  m.poke(DSPDATA, 0x66);
  EXPECT_EQ(m.peek(DSPDATA), 0x55);
  EXPECT_EQ(m.peek(DSPADDR), 0x8c);
}

TEST(SmpTimers, ACountFallsOnTheExactCycleAndReadingClearsIt) {
  // A period of 0 means 256. Wait settings 2 and 3 give a timer 4 and 8 times the ticks per cycle,
  // so timer 0 with period 2 at setting 3 counts every 2 * 128 / 8 = 32 cycles.
  struct Case {
    uint timer, period, waitSetting, cyclesPerCount;
  };

  for (auto [timer, period, waitSetting, cycles] : {Case{0, 1, 0, 128},
                                                    {1, 3, 0, 3 * 128},
                                                    {2, 5, 0, 5 * 16},
                                                    {2, 0, 0, 256 * 16},
                                                    {0, 2, 3, 32},
                                                    {1, 2, 2, 64}}) {
    SoundBench m;
    m.poke(TESTREG, waitSetting << 6 | waitSetting << 4 | Normal);
    m.poke(T0DIV + timer, period);
    m.poke(CONTROL, 1 << timer);
    while (!m.peek(T0OUT + timer)) continue;

    // The poll above ended in the cycle that first saw a count. At 128 cycles per count, 126 idle
    // ones pass, the 127th reads 0 and the 128th reads 1.
    m.idle(cycles - 2);
    EXPECT_EQ(m.peek(T0OUT + timer), 0) << cycles;
    EXPECT_EQ(m.peek(T0OUT + timer), 1) << cycles;
    m.idle(19 * cycles - 1);
    // The counter has 4 bits, so 19 counts read as 3.
    EXPECT_EQ(m.peek(T0OUT + timer), 19 % 16) << cycles;
  }
}

TEST(SmpTimers, OnlyARisingEnableClearsTheCount) {
  SoundBench m;
  m.poke(T0DIV, 1);
  m.poke(CONTROL, 1);
  m.idle(3 * 128);
  // Writing 1 over 1 is no rising edge, so the three counts survive, as they do when the timer is
  // then stopped.
  m.poke(CONTROL, 1);
  m.poke(CONTROL, 0);
  m.idle(3 * 128);
  EXPECT_EQ(m.peek(T0OUT), 3);

  m.poke(CONTROL, 1);
  m.idle(3 * 128);
  m.poke(CONTROL, 0);
  m.poke(CONTROL, 1);
  EXPECT_EQ(m.peek(T0OUT), 0);
}

TEST(SmpTimers, HaltingThemWhileTheWaveIsHighCountsOnce) {
  for (uint8 halted : {Normal | 0x01, Normal & ~0x08}) {
    for (bool high : {false, true}) {
      SoundBench m;
      m.poke(T0DIV, 1);
      m.poke(CONTROL, 1);
      // The wave is low for 64 cycles and high for the next 64, and its fall counts; 30 lies in
      // the first half and 90 in the second.
      m.idle(high ? 90 : 30);
      m.poke(TESTREG, halted);
      m.idle(1000);
      EXPECT_EQ(m.peek(T0OUT), high);
    }
  }
}

}  // namespace
}  // namespace Tests
