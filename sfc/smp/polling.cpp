// Rounds of a loop that polls a timer's count or a port of the S-CPU, run at once.
//
// A round of such a loop reads its own code, the byte and the next opcode, each with the wait that TEST
// sets for its address, or in an idle cycle the one for the registers, and the timer ticks that go with it.
// A timer's count that is 0 reads as 0 and stays so; a port changes only while the S-CPU runs, which it does
// only once we have caught up with it. So while neither can have changed, each round is the one before
// again: the same cycles, ticks and registers, and nothing else that notices. The rounds are paid for at
// once, up to the last whose read could not see a change and that leaves the budget untouched; the rest runs
// one cycle at a time. No thread runs meanwhile and no safe point is wanted, so the S-DSP and any state see
// the same times as without the shortcut.
#include "sfc/cpu/cpu.hpp"
#include "sfc/dsp/dsp.hpp"
#include "sfc/smp/smp.hpp"

namespace SuperFamicom {

void SMP::skipPolls() {
  if (scheduler.mode() != Emulator::Scheduler::Mode::Run || io.ramDisconnect || timing.budget < 0) return;
  auto loop = poll();
  if (!loop) return;

  uint64 clocks = 0, ticks = 0, clocksToRead = 0, ticksToRead = 0;
  for (uint cycle = 0; cycle < loop->cycles; cycle++) {
    uint16 address = loop->addresses[cycle];
    // The code must be plain: no register, and no RAM that a voice might be writing.
    bool plain = !isRegister(address) && (isBootROM(address) || !dsp.mayWrite(address));
    if (cycle != loop->readCycle && !plain) return;
    Wait cost = bit(loop->idleCycles, cycle) ? ioWait : waitSelect(address);
    clocks += cost.clocks;
    ticks += cost.ticks;
    if (cycle == loop->readCycle) {
      clocksToRead = clocks;
      ticksToRead = ticks;
    }
  }

  uint64 rounds = timing.budget / clocks;
  switch (loop->address) {
  case 0xf4:  // CPUIO0-3
  case 0xf5:
  case 0xf6:
  case 0xf7: {
    if (!pollRepeats(portIn[loop->address - 0xf4])) return;
    // A read that finds us caught up with the S-CPU lets it run.
    settleClock();
    uint64 untilCPU = cyclesUntil(cpu.clock());
    rounds = std::min(rounds, untilCPU > clocksToRead ? (untilCPU - 1 - clocksToRead) / clocks + 1 : 0);
    break;
  }
  case 0xfd: rounds = std::min(rounds, roundsUntilCount(timer0, ticksToRead, ticks)); break;  // T0OUT
  case 0xfe: rounds = std::min(rounds, roundsUntilCount(timer1, ticksToRead, ticks)); break;  // T1OUT
  case 0xff: rounds = std::min(rounds, roundsUntilCount(timer2, ticksToRead, ticks)); break;  // T2OUT
  default: return;
  }
  timing.timerTicks += rounds * ticks;
  timing.budget -= rounds * clocks;
}

// The rounds whose reads find the count still 0.
uint64 SMP::roundsUntilCount(auto& timer, uint64 ticksToRead, uint64 ticksPerRound) {
  timer.runTo(timing.timerTicks, timersRunning());
  if (timer.counted() || !pollRepeats(0)) return 0;
  uint64 ticksToCount = timer.ticksToCount(timersRunning());
  return ticksToRead < ticksToCount ? (ticksToCount - 1 - ticksToRead) / ticksPerRound + 1 : 0;
}

}  // namespace SuperFamicom
