// The master clock and the three kinds of bus cycle.
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/ppu/ppu.hpp"
#include "sfc/smp/smp.hpp"

namespace SuperFamicom {

void CPU::idle() {
  timing.accessClocks = FastCycle;
  serviceDma();
  step(FastCycle);
  alu.step();
}

uint8 CPU::read(uint24 address) {
  timing.accessClocks = accessTime(address);
  serviceDma();
  step(timing.accessClocks - 4);
  uint8 data = bus.read(address, r.mdr);
  step(4);
  alu.step();
  // The chip's own registers, 4000-43FF, are read without driving the outer bus.
  if ((address & 0x40fc00) != 0x4000) r.mdr = data;
  return data;
}

void CPU::write(uint24 address, uint8 data) {
  alu.step();
  timing.accessClocks = accessTime(address);
  serviceDma();
  step(timing.accessClocks);
  r.mdr = data;
  bus.write(address, data);
}

uint CPU::accessTime(uint24 address) const {
  if (address & 0x408000) return address & 0x800000 ? io.romAccessTime : SlowCycle;  // the cartridge
  if ((address + 0x6000) & 0x4000) return SlowCycle;  // 0000-1FFF and 6000-7FFF
  if ((address - 0x4000) & 0x7e00) return FastCycle;  // 2000-3FFF and 4200-5FFF
  return JoypadCycle;
}

void CPU::step(uint clocks) {
  interruptLock = false;
  for (uint ticks = clocks / 2; ticks; ticks--) {
    timing.clockCounter += 2;
    tick();
    if (hcounter() & 2) sampleInterrupts();
    if (timing.clockCounter % 256 == 0) joypadEdge();
  }
  Thread::step(clocks);
  for (Thread* peripheral : peripheralThreads) synchronize(*peripheral);
  if (!timing.refreshDone && hcounter() >= timing.refreshPosition) refresh();
}

// Once a line, work RAM is refreshed and the core stands still. The multiplier does not.
void CPU::refresh() {
  timing.refreshDone = true;
  for (uint cycle = 0; cycle < 5; cycle++) {
    step(8);
    alu.step();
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
