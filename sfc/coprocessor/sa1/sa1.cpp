#include "sfc/coprocessor/sa1/sa1.hpp"

#include <utility>

#include "sfc/cpu/cpu.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

SA1 sa1;

void SA1::Enter() {
  while (true) {
    scheduler.synchronize();
    sa1.main();
  }
}

void SA1::main() {
  if (r.wai) return instructionWait();
  if (r.stp) return instructionStop();
  if (toSA1.wait || toSA1.reset) {
    tick();
    return synchronizeCPU();
  }
  if (interruptDue) {
    interruptDue = false;
    return interrupt();
  }
  instruction();
}

// Each of these acts only on the thread that may be ahead: both processors run the registers' code, and with
// it the DMA unit's.
void SA1::synchronizeCPU() {
  if (active()) synchronize(cpu);
}

void SA1::synchronizeSA1() {
  if (cpu.active()) cpu.synchronize(*this);
}

void SA1::tick() {
  step(ClocksPerTick);
  if (++tickCounter == 0) synchronizeCPU();
  timer.advance();
  if (timer.matches()) toSA1.timer.raise();
}

void SA1::Timer::advance() {
  constexpr uint ClocksPerLine = 1364;
  hcounter += ClocksPerTick;
  if (linear) {
    vcounter = (vcounter + (hcounter >> 11)) & 0x1ff;
    hcounter &= 0x7ff;
  } else if (hcounter >= ClocksPerLine) {
    hcounter = 0;
    if (++vcounter >= lines) vcounter = 0;
  }
}

// Without a horizontal position, it fires at the start of the line.
bool SA1::Timer::matches() const {
  if (!hEnable && !vEnable) return false;
  return hcounter == (hEnable ? hcnt * 4 : 0) && (!vEnable || vcounter == vcnt);
}

void SA1::idle() { tick(); }

// BW-RAM runs at half the speed of everything else.
void SA1::accessTicks(Area area) {
  tick();
  if (area == Area::BWRAMWindow || area == Area::BWRAM || area == Area::Bitmap) tick();
}

uint8 SA1::read(uint24 address) {
  accessTicks(decodeArea(address));
  return busRead(address, r.mdr);
}

void SA1::write(uint24 address, uint8 data) {
  accessTicks(decodeArea(address));
  busWrite(address, r.mdr = data);
}

void SA1::lastCycle() {
  if (toSA1.nmiLine && !toSA1.nmi.clear) {
    toSA1.nmi.clear = true;  // an NMI is taken only once
    return latchInterrupt(toSA1.nmi, toSA1.cnv);
  }
  if (r.p.i) return;
  if (toSA1.timer.enable && !toSA1.timer.clear) return latchInterrupt(toSA1.timer, toSA1.civ);
  if (toSA1.dma.enable && !toSA1.dma.clear) return latchInterrupt(toSA1.dma, toSA1.civ);
  if (toSA1.irqLine && !toSA1.irq.clear) return latchInterrupt(toSA1.irq, toSA1.civ);
}

void SA1::latchInterrupt(Source& source, uint16 vector) {
  source.flag = true;
  interruptDue = true;
  r.vector = vector;
  r.wai = false;
}

// The vectors in ROM are the S-CPU's. The SA-1 has its handlers' addresses in registers.
void SA1::interrupt() {
  beginInterrupt();
  r.pc = r.vector;
}

bool SA1::Source::raise() {
  flag = true;
  if (enable) clear = false;
  return enable;
}

bool SA1::Source::setEnable(bool level) {
  bool wasEnabled = std::exchange(enable, level);
  return flag && !wasEnabled && raise();
}

void SA1::Source::setClear(bool level) {
  clear = level;
  if (clear) flag = false;
}

// It comes up held in reset, until the S-CPU has given it an address to start from.
void SA1::power() {
  WDC65816::power();
  create(Enter, system.cpuFrequency());
  for (uint address = 0; address < iram.size(); address++) iram.write(address, 0);

  tickCounter = 0;
  interruptDue = false;
  cpubwram.converting = false;
  toSA1 = {};
  toCPU = {};
  timer = {};
  timer.lines = system.region() == System::Region::PAL ? 312 : 262;
  mapping = {};
  dma = {};
  arithmetic = {};
  bitReader = {};
}

void SA1::unload() {
  rom.reset();
  iram.reset();
  bwram.reset();
}

}  // namespace SuperFamicom
