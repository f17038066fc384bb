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

}  // namespace

void CPU::idle() {
  cycleEdge();
  step(ClocksPerCycle);
}

uint8 CPU::read(uint16 address) {
  idle();
  return bus.read(address);
}

void CPU::write(uint16 address, uint8 data) {
  idle();
  bus.write(address, data);
}

// EI takes effect with the next opcode fetch, which is too late for that instruction's interrupt test.
void CPU::cycleEdge() {
  if (!r.ei) return;
  r.ei = false;
  r.ime = true;
}

void CPU::step(uint clocks) {
  for (uint elapsed = 0; elapsed < clocks; elapsed++) {
    if (++status.clock == 0) cartridge.second();
    status.div++;
    if (status.timerEnable && !(status.div & TimerTaps[status.timerClock])) tickTimer();
    if (status.serialTransfer && status.serialClock && !(status.div & SerialTap)) tickSerial();

    Thread::step(1);
    synchronize(ppu);
    synchronize(apu);
  }

  // The ICD2 supplies the clock, and keeps the Game Boy within a cycle of the Super Famicom.
  if (!system.isSuperGameBoy()) return;
  system.clocksExecuted += clocks;
  scheduler.exit(Emulator::Scheduler::Event::Step);
}

void CPU::tickTimer() {
  if (++status.tima) return;
  status.tima = status.tma;
  raise(Interrupt::Timer);
}

void CPU::tickSerial() {
  if (--status.serialBits) return;
  status.serialTransfer = false;
  raise(Interrupt::Serial);
}

}  // namespace GameBoy
