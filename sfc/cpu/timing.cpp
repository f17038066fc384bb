// The master clock and the three kinds of bus cycle.
#include <algorithm>

#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/ppu/ppu.hpp"
#include "sfc/sfc.hpp"
#include "sfc/smp/smp.hpp"

namespace SuperFamicom {

void CPU::idle() {
  if (r.wai) [[unlikely]]
    skipPolls();
  if (!plainCycle(FastCycle)) idleCycle();
}

// Once WAI has polled in vain, every further poll until the next event would be in vain too.
[[gnu::noinline]] void CPU::skipPolls() {
  settle();
  if (interruptLock || hcounter() >= plainUntil || synchronizing()) return;
  if (uint cycles = (plainUntil - 1 - hcounter()) / FastCycle; cycles > 1) {
    pass((cycles - 1) * FastCycle);
    alu.owed += cycles - 1;
  }
}

uint8 CPU::read(uint24 address) {
  const uint8* memory = bus.readable(address);
  if (memory && plainCycle(accessTime(address))) return r.mdr = *memory;
  return multiplierPort(address) ? readMultiplier(address) : readCycle(address);
}

// Plain cycles in one page of memory have one timing and nothing between them, so they pass as one.
const uint8* CPU::readRun(uint24 address, uint count) {
  const uint8* memory = bus.readable(address);
  if (!memory || uint8(address) + count > Bus::PageSize) return nullptr;
  uint8 last = memory[count - 1];
  if (!plainCycle(accessTime(address), count)) return nullptr;
  r.mdr = last;
  return memory;
}

void CPU::write(uint24 address, uint8 data) {
  uint8* memory = bus.writable(address);
  if (memory && plainCycle(accessTime(address))) {
    *memory = r.mdr = data;
    return;
  }
  multiplierPort(address) ? writeMultiplier(address, data) : writeCycle(address, data);
}

// The multiplier and divider sit inside this chip, so no other chip sees a cycle on their ports, WRMPYA to
// WRDIVB and RDDIVL to RDMPYH, which is then as plain as one of memory. A read of them does not drive the
// outer bus.
bool CPU::multiplierPort(uint24 address) {
  return (address & 0x40ff00) == 0x4200 && (uint8(address) - 0x02u < 5 || uint8(address) - 0x14u < 4);
}

// A cheat code may stand for a port, which the bus substitutes.
[[gnu::noinline]] uint8 CPU::readMultiplier(uint24 address) {
  if (cheat || hcounter() + accessTime(address) >= plainUntil) return readCycle(address);
  uint8 data = readCPU(address, r.mdr);
  plainCycle(accessTime(address));
  return data;
}

[[gnu::noinline]] void CPU::writeMultiplier(uint24 address, uint8 data) {
  if (!plainCycle(accessTime(address))) return writeCycle(address, data);
  r.mdr = data;
  writeCPU(address, data);
}

// A cycle in which no other unit has a part is only its clocks. False, with nothing done, for any other.
// Nothing but this chip looks at time before the next cycle that is not plain, and this chip looks only at
// the beam position, so the rest of the time is left for `settle`. So are `count` such cycles in a row.
inline bool CPU::plainCycle(uint clocks, uint count) {
  if (hcounter() + count * clocks >= plainUntil) [[unlikely]]
    return false;
  advance(count * clocks);
  timing.accessClocks = clocks;
  unsettled += count * clocks;
  alu.owed += count;
  return true;
}

// Brings the thread's clock, the clock counter and the interrupt lock up to the beam position. Called before
// anything could look at them: another chip, DMA, the ticks, a poll of WAI, a safe point.
void CPU::settle() {
  if (!unsettled) return;
  interruptLock = false;
  timing.clockCounter += unsettled;
  Thread::step(unsettled);
  unsettled = 0;
}

// While a DMA record is kept or replayed, every cycle comes this way, as DMA is due.
[[gnu::noinline]] void CPU::idleCycle() {
  if (dma.stage >= DmaStage::Kept && replayed()) [[unlikely]]
    return;
  beginCycle(FastCycle);
  step(FastCycle);
  alu.owed++;
  planCycles();
}

[[gnu::noinline]] uint8 CPU::readCycle(uint24 address) {
  if (dma.stage >= DmaStage::Kept) [[unlikely]]
    return recordedRead(address);
  return busRead(address);
}

// Read cycles are logged while a DMA record is kept, and give the logged values while it is replayed.
[[gnu::noinline]] uint8 CPU::recordedRead(uint24 address) {
  if (replayed()) return replayRead();
  uint8 data = busRead(address);
  if (dma.stage == DmaStage::Kept) dma.reads[dma.readCount++] = data;
  return data;
}

inline uint8 CPU::busRead(uint24 address) {
  beginCycle(accessTime(address));
  step(timing.accessClocks - 4);
  uint8 data = bus.read(address, r.mdr);
  // The rest of the cycle is plain time, unless something falls within it.
  if (hcounter() + 4u < plainUntil) {
    advance(4);
    unsettled += 4;
  } else {
    step(4);
  }
  alu.owed++;
  // The chip's own registers, 4000-43FF, are read without driving the outer bus.
  if ((address & 0x40fc00) != 0x4000) r.mdr = data;
  planCycles();
  return data;
}

[[gnu::noinline]] void CPU::writeCycle(uint24 address, uint8 data) {
  if (dma.stage >= DmaStage::Kept && replayed()) [[unlikely]]
    return;
  alu.owed++;
  beginCycle(accessTime(address));
  step(timing.accessClocks);
  r.mdr = data;
  bus.write(address, data);
  planCycles();
}

inline void CPU::beginCycle(uint clocks) {
  settle();
  timing.accessClocks = clocks;
  if (hcounter() >= plainUntil) serviceDma();
}

void CPU::planCycles() { plainUntil = std::min(quietUntil, nextDmaEvent()); }

const CPU::PageTimes CPU::PageClocks = [] {
  PageTimes times;
  for (uint page = 0; page < times[0].size(); page++) {
    times[0][page] = accessTime(page << 8, SlowCycle);
    times[1][page] = accessTime(page << 8, FastCycle);
  }
  return times;
}();

uint CPU::accessTime(uint24 address, uint romAccessTime) {
  if (address & 0x408000) return address & 0x800000 ? romAccessTime : SlowCycle;  // the cartridge
  if ((address + 0x6000) & 0x4000) return SlowCycle;                              // 0000-1FFF and 6000-7FFF
  if ((address - 0x4000) & 0x7e00) return FastCycle;                              // 2000-3FFF and 4200-5FFF
  return JoypadCycle;
}

void CPU::step(uint clocks) { hcounter() + clocks < quietUntil ? pass(clocks) : stepByTicks(clocks); }

inline void CPU::pass(uint clocks) {
  interruptLock = false;
  timing.clockCounter += clocks;
  advance(clocks);
  Thread::step(clocks);
}

[[gnu::noinline]] void CPU::stepByTicks(uint clocks) {
  settle();
  // Only the refresh waits at the end of a step that ends short of the next tick with work.
  if (hcounter() + clocks < ticksUntil) {
    pass(clocks);
  } else {
    interruptLock = false;
    replan();
    for (uint ticks = clocks / 2; ticks; ticks--) {
      timing.clockCounter += 2;
      tick();
      if (hcounter() & 2) sampleInterrupts();
      if (timing.clockCounter % JoypadPeriod == 0) joypadEdge();
    }
    Thread::step(clocks);
    for (Thread* peripheral : peripheralThreads) synchronize(*peripheral);
    ticksUntil = nextEvent();
  }
  bool refreshDue = !timing.refreshDone && hcounter() >= timing.refreshPosition;
  if (refreshDue) timing.refreshDone = true;
  quietUntil = timing.refreshDone ? ticksUntil : std::min(ticksUntil, timing.refreshPosition);
  if (refreshDue) refresh();
}

// The first position at which a tick may have work to do.
uint CPU::nextEvent() const {
  uint128 lineAhead = clock() + scalar() * ClocksPerLine;
  for (Thread* peripheral : peripheralThreads) {
    if (peripheral->clock() <= lineAhead) return 0;
  }
  uint next = std::min(lineClocks(), nextInterruptEvent());
  if (vcounter() >= ppu.displayedLines()) {
    next = std::min(next, hcounter() + JoypadPeriod - timing.clockCounter % JoypadPeriod);
  }
  return next;
}

// Once a line, work RAM is refreshed and the core stands still. The multiplier does not.
void CPU::refresh() {
  for (uint cycle = 0; cycle < 5; cycle++) {
    step(8);
    alu.owed++;
  }
}

void CPU::scanline() {
  timing.lineLength = lineClocks();
  synchronize(smp);
  synchronize(ppu);
  for (Thread* coprocessor : coprocessorThreads) synchronize(*coprocessor);

  if (vcounter() == 0) {
    timing.hdmaInitPosition = revision == 1 ? 20 - dmaPhase() : 12 + dmaPhase();
    timing.hdmaInitDone = false;
    joypads.step = 0;
  }
  if (revision == 2) timing.refreshPosition = 538 - dmaPhase();
  timing.refreshDone = false;
  if (vcounter() < ppu.displayedLines()) {
    timing.hdmaRunPosition = HdmaRunPosition;
    timing.hdmaRunDone = false;
  }
}

}  // namespace SuperFamicom
