#include <algorithm>

#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

void CPU::serialize(serializer& s) {
  settle();
  WDC65816::serialize(s);
  Thread::serialize(s);
  record();
  PPUcounter::serialize(s);
  alu.catchUp();
  s(workRam);
  bool interruptDue = stepDue & InterruptDue;
  s(revision, timing.clockCounter, interruptDue, timing.accessClocks, timing.lineLength, interruptLock);
  s(timing.refreshPosition, timing.refreshDone);
  s(timing.hdmaInitPosition, timing.hdmaInitDone, timing.hdmaRunPosition, timing.hdmaRunDone);
  s(nmi, irq, powerOnDue, resetDue);
  s(requests.dmaBusy, requests.dmaClockCount, requests.dmaRequested, requests.hdmaRequested);
  s(requests.hdmaPhase, joypads.reading, joypads.readEnabled, joypads.step);
  s(io.wmadd, io.joypadStrobe, io.nmiEnabled, io.hTimerEnabled, io.vTimerEnabled, io.joypadAutoRead, io.wrio);
  s(alu.wrmpya, alu.wrmpyb, alu.wrdiva, alu.wrdivb, io.htime, io.vtime, io.romAccessTime);
  s(alu.rddiv, alu.rdmpy, joypads.joy, alu.multiplySteps, alu.divideSteps, alu.shift);
  s(channels, pendingWrite.valid, pendingWrite.address, pendingWrite.data);
  if (!s.loading()) return;

  replan();
  stepDue = interruptDue;
  revision = std::clamp(revision, 1u, 2u);
  if (io.romAccessTime != FastCycle) io.romAccessTime = SlowCycle;
  selectRomTiming();
  // A cycle lasts 6, 8 or 12 clocks, and a DMA's end divides by it.
  if (timing.accessClocks != FastCycle && timing.accessClocks != 12) timing.accessClocks = SlowCycle;
  // Time moves in ticks of two clocks.
  timing.clockCounter &= ~1;
  requests.dmaClockCount &= ~1;
}

// The registers of the record are kept in the core's own form.
void CPU::serializeDmaRecord(serializer& s) {
  std::swap(r, dma.registers);
  WDC65816::serialize(s);
  std::swap(r, dma.registers);
  s(dma.stage, dma.interrupt, dma.cycles, dma.readCount, dma.reads, dma.channel, dma.index);
  s(dma.writeDue, dma.writeTarget, dma.writeValid, dma.writeData);
  if (!s.loading()) return;

  if (dma.stage > DmaStage::Kept) dma.stage = DmaStage::None;
  dma.cycles = std::min<uint>(dma.cycles, DmaRecord::Capacity);
  dma.readCount = std::min(dma.readCount, dma.cycles);
  dma.channel %= channels.size();
  dma.index %= 4;
  if (dma.stage == DmaStage::Due) stepDue |= RecordDue;
}

// At an instruction boundary after MDMAEN, before the instruction or interrupt entry in which the DMA will
// begin.
void CPU::keepRecord(bool interrupt) {
  dma.stage = DmaStage::Kept;
  dma.registers = r;
  dma.interrupt = interrupt;
  dma.cycles = dma.readCount = 0;
}

// The step after loading a state taken inside a DMA. The lock keeps the polls at the instructions' ends from
// being made again, and every cycle goes the slow way, where the replay is served.
[[gnu::noinline]] void CPU::replayToDma() {
  dma.live = r;
  dma.liveLock = std::exchange(interruptLock, true);
  r = dma.registers;
  replan();
  dma.stage = DmaStage::Replaying;
  dma.cyclesReplayed = dma.readsReplayed = 0;
  dma.interrupt ? interrupt() : instruction();
  // Only a damaged record ends before its DMA.
  if (dma.stage == DmaStage::Replaying) resumeDma();
}

// Whether a bus cycle is one of those before the DMA, which the replay passes over. The first that is not is
// where the DMA began, and it goes on there. While the record is kept, the cycles before the DMA are counted.
bool CPU::replayed() {
  if (dma.stage == DmaStage::Kept) {
    bool dmaBegins = requests.dmaBusy && requests.dmaRequested;
    if (!dmaBegins && dma.cycles++ == DmaRecord::Capacity) dma = {};
    return false;
  }
  if (dma.cyclesReplayed < dma.cycles) {
    dma.cyclesReplayed++;
    return true;
  }
  resumeDma();
  return false;
}

uint8 CPU::replayRead() { return dma.readsReplayed < dma.readCount ? dma.reads[dma.readsReplayed++] : r.mdr; }

void CPU::resumeDma() {
  r = dma.live;
  interruptLock = dma.liveLock;
  dma.stage = DmaStage::InDma;
  dmaChannels(dma.channel, dma.index);
  finishDma();
}

void CPU::Channel::serialize(serializer& s) {
  s(dmaEnable, hdmaEnable, bToA, indirectMode, spareBit, decrement, fixedAddress, mode);
  s(bBusAddress, aBusAddress, aBusBank, byteCount, indirectBank, tableAddress, lineCount, spareByte);
  s(hdmaDone, hdmaTransfer);
}

}  // namespace SuperFamicom
