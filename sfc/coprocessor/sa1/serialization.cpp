/*
 * Saves and restores the SA-1 through one list of fields, whose order is the state's layout; after
 * loading, what derives from them is reset or rebuilt.
 */
#include "sfc/coprocessor/sa1/sa1.hpp"

namespace SuperFamicom {

void SA1::Mapping::Quarter::serialize(serializer& s) {
  s(switchesLoROM, bank);
  // Keeps a loaded bank within eight megabytes: 9 becomes 1.
  bank %= 8;
}

void SA1::serialize(serializer& s) {
  WDC65816::serialize(s);
  Thread::serialize(s);
  s(iram, bwram);
  // Deferred ticks have no field here: `Enter` counts them before a safe point.
  s(tickCounter, interruptDue, timer.lines, timer.vcounter, timer.hcounter, cpubwram.converting, dma.line);

  s(toSA1.irqLine, toSA1.wait, toSA1.reset, toSA1.nmiLine, toSA1.message);
  s(toCPU.irq.enable, toCPU.conversion.enable, toCPU.irq.clear, toCPU.conversion.clear);
  s(toSA1.crv, toSA1.cnv, toSA1.civ);
  s(toCPU.irqLine, toCPU.useSIV, toCPU.useSNV, toCPU.message);
  s(toSA1.irq.enable, toSA1.timer.enable, toSA1.dma.enable, toSA1.nmi.enable);
  s(toSA1.irq.clear, toSA1.timer.clear, toSA1.dma.clear, toSA1.nmi.clear);
  s(toCPU.snv, toCPU.siv);
  s(timer.linear, timer.vEnable, timer.hEnable, timer.hcnt, timer.vcnt);

  s(mapping.quarters, mapping.cpuBlock, mapping.bitmapView, mapping.sa1Block);
  s(mapping.sbwe, mapping.cbwe, mapping.bwpa, mapping.siwp, mapping.ciwp);
  s(dma.enable, dma.priority, dma.convert, dma.type1, dma.toBWRAM, dma.source);
  s(dma.end, dma.size, dma.depth, dma.sda, dma.dda, dma.dtc, mapping.twoBitPixels, dma.brf);
  s(arithmetic.cumulative, arithmetic.divide, arithmetic.ma, arithmetic.mb);
  s(bitReader.automatic, bitReader.count, bitReader.vda, bitReader.offset);

  s(toCPU.irq.flag, toCPU.conversion.flag);
  s(toSA1.irq.flag, toSA1.timer.flag, toSA1.dma.flag, toSA1.nmi.flag);
  s(timer.hcr, timer.vcr, arithmetic.mr, arithmetic.overflow);

  if (!s.loading()) return;
  // Zero makes the next counted tick call `timerEvent`, which plans anew.
  timer.nextEvent = 0;
  endQuiet();
  // At this maximum, `synchronizeCPU` cannot return early on a stale end before `countTick` sets a
  // new one.
  quietEnd = NoQuietEnd;
  dma.setFormat(dma.size, dma.depth);
  dma.line %= 16;
  // Needs the loaded quarters and vector switches, from which it finds the unsaved ROM pointers
  // again.
  mapROM();
}

}  // namespace SuperFamicom
