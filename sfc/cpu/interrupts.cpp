// The NMI at vertical blank and the timer IRQ. Both are sampled every four clocks, and both see the beam
// with the delay of the lines that carry its position.
#include "sfc/cpu/cpu.hpp"
#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

void CPU::sampleInterrupts() {
  if (nmi.held && io.nmiEnabled) nmi.edge = true;
  nmi.held = false;
  bool vblank = vcounter(2) >= ppu.displayedLines();
  if (vblank != nmi.sampled) nmi.flag = nmi.held = vblank;
  nmi.sampled = vblank;

  // The timer IRQ is a level: it keeps asking until TIMEUP is read.
  if (irq.flag && (io.hTimerEnabled || io.vTimerEnabled)) irq.edge = true;
  irq.held = false;
  bool match = timerMatches();
  if (match && !irq.sampled) irq.flag = irq.held = true;
  irq.sampled = match;
}

bool CPU::timerMatches() const {
  if (!io.hTimerEnabled && !io.vTimerEnabled) return false;
  if (io.vTimerEnabled && vcounter(10) != io.vtime) return false;
  if (io.hTimerEnabled && hcounter(10) != (io.htime + 1) * 4) return false;
  return io.vtime == 0 || vcounter(6) != 0;
}

// The first position on this line at which a sample could change anything. Early in a line the timers still
// see the line before through their delay; the NMI's delay reaches back no further than the line's first
// sample.
uint CPU::nextInterruptEvent() const {
  constexpr uint LongestDelay = 10;
  bool timers = io.hTimerEnabled || io.vTimerEnabled;
  if ((timers && hcounter() < LongestDelay) || nmi.held || irq.held) return 0;
  if (nmi.sampled != (vcounter() >= ppu.displayedLines())) return 0;
  if (irq.flag && !irq.edge && timers) return 0;
  // The vertical timer alone matches for a whole line; the horizontal one for a single sample.
  if (irq.sampled != (!io.hTimerEnabled && timerMatches())) return 0;
  uint match = (io.htime + 1) * 4 + LongestDelay;
  return io.hTimerEnabled && match > hcounter() ? match : ClocksPerLine;
}

// A DMA record that MDMAEN asked for earlier in the instruction is dropped here; the take-up of the DMA asks
// again if the DMA is to begin with the next instruction.
void CPU::lastCycle() {
  // A plain cycle since the lock was set has ended it.
  if (interruptLock && !unsettled) return;
  if (nmi.edge || irq.edge || r.irq) [[unlikely]]
    latchInterrupts();
  stepDue = nmi.latched || irq.latched;
}

[[gnu::noinline]] void CPU::latchInterrupts() {
  if (nmi.edge) {
    nmi.edge = r.wai = false;
    nmi.latched = true;
  }
  // A masked IRQ still ends WAI.
  if (irq.edge || r.irq) {
    if (irq.edge) replan();
    irq.edge = r.wai = false;
    if (!r.p.i) irq.latched = true;
  }
}

void CPU::nmitimenUpdate(uint8 data) {
  if (bit(data, 7) && !io.nmiEnabled && nmi.flag) nmi.edge = true;
  io.hTimerEnabled = bit(data, 4);
  io.vTimerEnabled = bit(data, 5);
  io.nmiEnabled = bit(data, 7);
  if (!io.hTimerEnabled) {
    if (!io.vTimerEnabled) irq.flag = irq.edge = false;
    if (irq.flag) irq.edge = true;
  }
  interruptLock = true;
  replan();
}

bool CPU::rdnmi() {
  bool flag = nmi.flag;
  if (!nmi.held) nmi.flag = false;
  return flag;
}

bool CPU::timeup() {
  bool flag = irq.flag;
  if (!irq.held) irq.flag = irq.edge = false;
  return flag;
}

}  // namespace SuperFamicom
