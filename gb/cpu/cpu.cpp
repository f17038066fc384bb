#include "gb/cpu/cpu.hpp"

#include <algorithm>
#include <bit>

#include "gb/system/system.hpp"

namespace GameBoy {

CPU cpu;

// The clocks are counted lazily, at events. Where it may wait, the processor counts them, so that the others
// see where it is; where it does wait, it drops its plan of the next event, which a state does not hold, and
// makes a new one on its first step, as one that has loaded the state does.
void CPU::Enter() {
  loop([] { cpu.main(); }, [] { cpu.countClocks(); }, [] { cpu.countdown = {}; });
}

void CPU::main() {
  if (asleep()) return sleep();
  interruptTest();
  instruction();
}

// The monochrome processor takes a machine cycle of its own to wake from HALT, before it goes on or takes
// the interrupt.
void CPU::sleep() {
  bool halted = r.halt;
  idle();
  if (halted && !r.halt) idle();
}

void CPU::raise(Interrupt interrupt) {
  setBit(status.interruptRequest, uint(interrupt), true);
  if (!bit(status.interruptEnable, uint(interrupt))) return;
  r.halt = false;
  if (interrupt == Interrupt::Joypad) r.stop = false;
}

void CPU::interruptTest() {
  uint pending = status.interruptRequest & status.interruptEnable;
  if (!r.ime || !pending) return;
  uint first = std::countr_zero(pending);
  setBit(status.interruptRequest, first, false);
  interrupt(0x40 + 8 * first);
}

bool CPU::stop() {
  if (!status.speedSwitch) return false;
  catchUp();
  status.speedSwitch = false;
  status.speedDouble = !status.speedDouble;
  setFrequency(ClockRate << status.speedDouble);
  planAhead();
  return true;
}

void CPU::power() {
  create(Enter, ClockRate);
  LR35902::power();
  status = {};
  countdown = {};
  std::ranges::fill(wram, 0);
  std::ranges::fill(hram, 0);

  bus.map(*this, 0xc000, 0xfdff);
  bus.map(*this, 0xff00, 0xff02);
  bus.map(*this, 0xff04, 0xff07);
  bus.map(*this, 0xff0f);
  bus.map(*this, 0xff80, 0xffff);
  if (!system.isGameBoyColor()) return;
  bus.map(*this, 0xff4d);
  bus.map(*this, 0xff51, 0xff56);
  bus.map(*this, 0xff6c);
  bus.map(*this, 0xff70);
  bus.map(*this, 0xff72, 0xff77);
}

void CPU::serialize(serializer& s) {
  LR35902::serialize(s);
  Thread::serialize(s);
  s(wram, hram);
  s(status.clock, status.p15, status.p14, status.joyp, status.mltReq);
  s(status.serialData, status.serialBits, status.serialTransfer, status.serialClock);
  s(status.div, status.tima, status.tma, status.timerEnable, status.timerClock);
  serializeBits(s, status.interruptRequest, 5);
  s(status.speedDouble, status.speedSwitch);
  s(status.dmaSource, status.dmaTarget, status.dmaMode, status.dmaLength, status.dmaCompleted);
  s(status.ff6c, status.wramBank, status.ff72, status.ff73, status.ff74, status.ff75);
  serializeBits(s, status.interruptEnable, 5);
  status.timerClock &= 3;
}

void CPU::serializeAppendix(serializer& s) {
  s(r.haltBug, status.timerReload, status.timerReloaded);
  status.timerReload = std::min<uint>(status.timerReload, 4);
}

}  // namespace GameBoy
