#include <gtest/gtest.h>

#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "tests/sfc/smp/sound-bench.hpp"

namespace Tests {
namespace {

enum : uint16 { TESTREG = 0xf0, CONTROL, T0DIV = 0xfa, T1DIV, T2DIV, T0OUT, T1OUT, T2OUT };
constexpr uint16 Origin = 0x0300;

// Where a loop that polls a timer leaves the machine.
struct Outcome {
  uint128 clock;
  uint8 a, y, psw;
  uint8 counts[3];  // what the timers have counted since
  bool operator==(const Outcome&) const = default;
};

// Runs the loop until it falls through, either as the sound processor's thread does, which may take many
// rounds at once, or one instruction at a time. It starts `delay` cycles after the timers were set up.
// The S-CPU, meanwhile, may write a port.
Outcome poll(const Bytes& code, uint8 test, uint delay, bool asTheThreadDoes,
             std::function<void()> cpuWork = {}) {
  SoundBench m;
  m.poke(T0DIV, 3);
  m.poke(T1DIV, 0);  // counts every 256 falls
  m.poke(T2DIV, 5);
  m.poke(CONTROL, 0x07);
  m.poke(TESTREG, test);
  m.idle(delay);
  std::ranges::copy(code, &dsp.apuRAM[Origin]);
  // The S-CPU's idle loop: a branch to itself, which does the work at an opcode fetch.
  SuperFamicom::bus.map(
      [&](uint24 address, uint8) -> uint8 {
        if (address & 1) return 0xfe;
        if (cpuWork) cpuWork();
        return 0x80;
      },
      [](uint24, uint8) {}, "00:4400-4401");
  m.onSmp([&] {
    smp.r.pc = Origin;
    smp.r.a = 1;
    while (smp.r.pc != Origin + code.size()) asTheThreadDoes ? smp.main() : smp.instruction();
  });
  Outcome outcome{smp.clock(), smp.r.a, smp.r.y, smp.r.p, {}};
  for (uint timer = 0; timer < 3; timer++) outcome.counts[timer] = m.peek(T0OUT + timer);
  m.mapIdleLoop();
  return outcome;
}

TEST(SmpPolling, ALoopOnATimerEndsInTheCycleThatReadsTheCount) {
  struct Case {
    const char* name;
    Bytes code;
  };
  // clang-format off
  const Case cases[] = {
    {"lda T0OUT; beq", {0xe4, T0OUT, 0xf0, 0xfc}},
    {"ldy T2OUT; beq", {0xeb, T2OUT, 0xf0, 0xfc}},
    {"cmp T2OUT; bne", {0x64, T2OUT, 0xd0, 0xfc}},  // waits for a count of 1
    {"lda T1OUT; beq", {0xe4, T1OUT, 0xf0, 0xfc}},  // a long wait, beyond the budget of one turn
  };
  // clang-format on

  // The normal speed, slow RAM, and the slowest setting, at which the timers see fewer clocks than pass.
  // The delays put the count in every cycle of a round.
  for (uint8 test : {0x0a, 0x1a, 0xfa})
    for (const Case& loop : cases)
      for (uint delay = 0; delay < 24; delay++)
        EXPECT_EQ(poll(loop.code, test, delay, true), poll(loop.code, test, delay, false))
            << loop.name << " TEST=" << hex(test, 2).data() << " delay " << delay;
}

// The boot program's wait for the S-CPU, `cmp CPUIO0,#$cc; bne`, with the S-CPU writing the port after so
// many turns of its own loop: anywhere in a round of ours, and after we have run ahead of it.
TEST(SmpPolling, ALoopOnAPortSeesAWriteOfTheSCpuInTheRoundThatReadsIt) {
  const Bytes code = {0x78, 0xcc, 0xf4, 0xd0, 0xfb};
  for (uint8 test : {0x0a, 0xfa})
    for (uint turns = 1; turns < 40; turns++) {
      auto cpuWork = [&, turn = 0u]() mutable {
        if (++turn == turns) SuperFamicom::cpu.write(0x2140, 0xcc);
      };
      EXPECT_EQ(poll(code, test, 0, true, cpuWork), poll(code, test, 0, false, cpuWork))
          << "TEST=" << hex(test, 2).data() << " after " << turns;
    }
}

}  // namespace
}  // namespace Tests
