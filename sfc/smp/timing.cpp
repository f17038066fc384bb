// The S-SMP's time: what a bus cycle costs, and when the S-DSP and the S-CPU get their turns.
#include "sfc/cpu/cpu.hpp"
#include "sfc/dsp/dsp.hpp"
#include "sfc/smp/smp.hpp"

namespace SuperFamicom {

namespace {

// By the wait settings of TEST. At the two slow ones the timers see fewer clocks than really pass.
constexpr uint8 cycleWaitStates[4] = {2, 4, 10, 20};
constexpr uint8 timerWaitStates[4] = {2, 4, 8, 16};

// How far a program that leaves the ports alone may run ahead of the S-CPU.
constexpr uint128 LongestLead = Thread::Second / 1000;

}  // namespace

void SMP::wait(Wait cost) {
  timing.timerTicks += cost.ticks;
  timing.budget -= cost.clocks;
  if (timing.budget < 0) [[unlikely]]
    limitLead();
}

void SMP::selectWaits() {
  ramWait = {cycleWaitStates[io.ramWaitSelect], timerWaitStates[io.ramWaitSelect]};
  ioWait = {cycleWaitStates[io.ioWaitSelect], timerWaitStates[io.ioWaitSelect]};
}

void SMP::settleClock() {
  step(timing.settledBudget - timing.budget);
  timing.settledBudget = timing.budget;
}

// At the safe point the budget is given up: it is not part of a state, so the machine must go on from
// there as one that has loaded the state does.
void SMP::giveUpLead() { timing.budget = timing.settledBudget = 0; }

[[gnu::noinline]] void SMP::synchronizeDSP() {
  settleClock();
  synchronize(dsp);
}

// The frame may end, or a state be saved, before we run again: the S-DSP must not be left behind.
void SMP::synchronizeCPU() {
  settleClock();
  if (clock() < cpu.clock()) return;
  synchronize(dsp);
  synchronize(cpu);
}

// The S-CPU only moves on, so a budget stays safe however often it runs meanwhile.
[[gnu::noinline]] void SMP::limitLead() {
  settleClock();
  if (clock() > cpu.clock() + LongestLead) synchronizeCPU();
  timing.budget = timing.settledBudget = int32(cyclesUntil(cpu.clock() + LongestLead)) - 1;
}

void SMP::stepTimers() {
  timer0.runTo(timing.timerTicks, timersRunning());
  timer1.runTo(timing.timerTicks, timersRunning());
  timer2.runTo(timing.timerTicks, timersRunning());
}

}  // namespace SuperFamicom
