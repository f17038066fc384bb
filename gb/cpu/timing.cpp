// Most clocks only count. The processor works out how many will pass before anything can happen that it might
// notice, lets them go by untold, and then brings the counters and the other units up to date all at once.
// An access that depends on them, or that they depend on, has them catch up early.
#include <algorithm>
#include <utility>

#include "gb/apu/apu.hpp"
#include "gb/cartridge/cartridge.hpp"
#include "gb/cpu/cpu.hpp"
#include "gb/ppu/ppu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

namespace {

constexpr uint ClocksPerCycle = 4;

// The timer and the serial port have no counters of their own: each follows a tap on the divider.
constexpr uint16 TimerTaps[4] = {0x3ff, 0x00f, 0x03f, 0x0ff};  // 4,096, 262,144, 65,536 and 16,384 Hz
constexpr uint16 SerialTap = 0x1ff;                            // 8,192 Hz

constexpr uint16 DIV = 0xff04, TIMA = 0xff05, TMA = 0xff06, TAC = 0xff07;

bool inRegisters(uint16 address) { return address >= 0xff00 && address <= 0xff7f; }
bool inSoundRegisters(uint16 address) { return address >= 0xff10 && address <= 0xff3f; }

}  // namespace

void CPU::idle() {
  cycleEdge();
  step(ClocksPerCycle);
}

uint8 CPU::read(uint16 address) { return read(address, false); }
uint8 CPU::readIncrement(uint16 address) { return read(address, true); }

// IF, LY and STAT are always up to date, since every change in them is an event.
uint8 CPU::read(uint16 address, bool incrementing) {
  idle();
  // High RAM lies beside the processor, on no bus, where nothing else reads or changes it.
  if (inHighRAM(address) && !cheat) return hram[address & 0x7f];
  if (address == DIV || address == TIMA) countClocks();
  if (inSoundRegisters(address)) catchUp(apu);
  if (PPU::inObjectPage(address)) {
    catchUp(ppu);
    ppu.corruptOAM(incrementing ? PPU::Corruption::ReadIncrement : PPU::Corruption::Read);
  } else if (ppu.dmaRunning() && Bus::segment(address) != Bus::Segment::Internal) {
    catchUp(ppu);
    if (auto data = ppu.dmaConflict(address)) return *data;
  }
  return bus.read(address);
}

void CPU::write(uint16 address, uint8 data) {
  idle();
  if (inRegisters(address)) return writeRegister(address, data);
  if (PPU::inObjectPage(address)) {
    catchUp(ppu);
    ppu.corruptOAM(PPU::Corruption::Write);
  } else if (ppu.mayRead(address)) {
    catchUp(ppu);
    if (ppu.dmaConflict(address)) return;
  }
  bus.write(address, data);
}

// The incrementer's output reaches object memory as a write would.
void CPU::idleIncrement(uint16 address) {
  idle();
  if (!PPU::inObjectPage(address)) return;
  catchUp(ppu);
  ppu.corruptOAM(PPU::Corruption::Write);
}

void CPU::writeRegister(uint16 address, uint8 data) {
  catchUp(ppu);
  if (inSoundRegisters(address)) catchUp(apu);
  bus.write(address, data);
  planAhead();
}

// EI takes effect with the next opcode fetch, which is too late for that instruction's interrupt test.
void CPU::cycleEdge() {
  if (!r.ei) return;
  r.ei = false;
  r.ime = true;
}

void CPU::step(uint clocks) {
  if (clocks >= countdown.left) [[unlikely]]
    return stepThroughEvents(clocks);
  countdown.left -= clocks;
}

void CPU::stepThroughEvents(uint clocks) {
  while (clocks >= countdown.left) {
    clocks -= std::exchange(countdown.left, 0);
    catchUp();
    planAhead();
  }
  countdown.left -= clocks;

  // The ICD2 supplies the clock, and keeps the Game Boy within a cycle of the Super Famicom.
  if (!system.isSuperGameBoy() || system.clocksLeft()) return;
  scheduler.exit(Emulator::Scheduler::Event::Step);
  planAhead();
}

void CPU::catchUp() {
  catchUp(ppu);
  synchronize(apu);
}

void CPU::catchUp(Thread& unit) {
  countClocks();
  synchronize(unit);
}

void CPU::countClocks() { advance(std::exchange(countdown.counted, countdown.left) - countdown.left); }

// The clocks may end with an event, but must not pass one.
void CPU::advance(uint clocks) {
  if (!clocks) return;
  Thread::step(clocks);
  if (system.isSuperGameBoy()) system.clocksExecuted += clocks;
  status.clock += clocks;
  if (status.clock == 0) cartridge.second();

  status.timerReloaded = false;
  if (status.timerReload) reloadTimer(clocks);
  uint tap = TimerTaps[status.timerClock];
  if (status.timerEnable) tickTimer(((status.div & tap) + clocks) / (tap + 1));
  status.div += clocks;
  if (shifting() && !(status.div & SerialTap)) tickSerial();
}

void CPU::planAhead() {
  countClocks();

  // A DMA that reads registers must find the sound unit as it was a clock earlier.
  uint clocks = std::max(cyclesUntil(ppu.nextEvent()), 1u);
  if (ppu.dmaReadsRegisters() && clocks > 1) clocks--;

  auto untilTick = [&](uint tap) { return tap + 1 - (status.div & tap); };
  uint tap = TimerTaps[status.timerClock];
  clocks = std::min<uint>(clocks, ClockRate - status.clock);
  if (status.timerEnable) clocks = std::min(clocks, untilTick(tap) + (0xff - status.tima) * (tap + 1));
  if (status.timerReload) clocks = std::min<uint>(clocks, status.timerReload);
  if (shifting()) clocks = std::min(clocks, untilTick(SerialTap));
  if (system.isSuperGameBoy()) clocks = std::min(clocks, clocksUntilExit());
  countdown = {clocks, clocks};
}

// A run ends with a whole machine cycle.
uint CPU::clocksUntilExit() const {
  uint last = system.clocksExecuted + std::max(system.clocksLeft(), 1u) - 1;
  return (last | (ClocksPerCycle - 1)) + 1 - system.clocksExecuted;
}

// TIMA counts the falling edges of the divider's tap, gated by the enable bit, so that resetting the divider
// or changing TAC can make an edge of its own.
bool CPU::timerInput() const {
  return status.timerEnable && status.div & (TimerTaps[status.timerClock] + 1) >> 1;
}

// An overflow leaves 00 in TIMA for a machine cycle; TMA comes in, and the request goes out, at its end.
void CPU::tickTimer(uint ticks) {
  if (status.tima + ticks <= 0xff) {
    status.tima += ticks;
    return;
  }
  status.tima = 0;
  status.timerReload = ClocksPerCycle;
}

void CPU::reloadTimer(uint clocks) {
  status.timerReload -= std::min<uint>(clocks, status.timerReload);
  if (status.timerReload) return;
  status.tima = status.tma;
  status.timerReloaded = true;
  raise(Interrupt::Timer);
}

// A write to TIMA in the cycle of 00 cancels the reload and its request; in the cycle of the reload, TMA
// wins over it, and a new TMA goes straight on to TIMA.
void CPU::writeTimer(uint16 address, uint8 data) {
  bool before = timerInput();
  switch (address) {
  case DIV: status.div = 0; break;
  case TIMA:
    if (status.timerReloaded) return;
    status.tima = data;
    status.timerReload = 0;
    return;
  case TMA:
    status.tma = data;
    if (status.timerReloaded) status.tima = data;
    return;
  case TAC:
    status.timerEnable = bit(data, 2);
    status.timerClock = bits(data, 0, 1);
    break;
  }
  if (before && !timerInput()) tickTimer(1);
}

void CPU::tickSerial() {
  if (--status.serialBits) return;
  status.serialTransfer = false;
  raise(Interrupt::Serial);
}

}  // namespace GameBoy
