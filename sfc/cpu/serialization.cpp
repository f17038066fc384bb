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
  revision = std::clamp(revision, 1u, 2u);
  if (io.romAccessTime != FastCycle) io.romAccessTime = SlowCycle;
  selectRomTiming();
  // Time moves in ticks of two clocks.
  timing.clockCounter &= ~1;
  requests.dmaClockCount &= ~1;
}

void CPU::Channel::serialize(serializer& s) {
  s(dmaEnable, hdmaEnable, bToA, indirectMode, spareBit, decrement, fixedAddress, mode);
  s(bBusAddress, aBusAddress, aBusBank, byteCount, indirectBank, tableAddress, lineCount, spareByte);
  s(hdmaDone, hdmaTransfer);
}

}  // namespace SuperFamicom
