// The S-SMP's bus cycles: time passes first, and the access falls at the end of the cycle.
#include "sfc/cpu/cpu.hpp"
#include "sfc/dsp/dsp.hpp"
#include "sfc/smp/smp.hpp"

namespace SuperFamicom {

namespace {

// By the wait settings of TEST. At the two slow ones the timers see fewer clocks than really pass.
constexpr uint cycleWaitStates[4] = {2, 4, 10, 20};
constexpr uint timerWaitStates[4] = {2, 4, 8, 16};

// How far a program that leaves the ports alone may run ahead of the S-CPU.
constexpr uint128 LongestLead = Thread::Second / 1000;

constexpr uint8 DisconnectedRAM = 0x5a;

}  // namespace

void SMP::idle() { wait(io.ioWaitSelect); }

uint8 SMP::read(uint16 address) {
  wait(waitSelect(address));
  return busRead(address);
}

void SMP::write(uint16 address, uint8 data) {
  wait(waitSelect(address));
  busWrite(address, data);
}

uint8 SMP::readDisassembler(uint16 address) {
  if (isRegister(address)) return 0;
  if (isBootROM(address)) return ipl[address % ipl.size()];
  return dsp.apuRAM[address];
}

uint SMP::waitSelect(uint16 address) const {
  return isRegister(address) || isBootROM(address) ? io.ioWaitSelect : io.ramWaitSelect;
}

void SMP::wait(uint setting) {
  step(cycleWaitStates[setting]);
  synchronize(dsp);
  if (clock() > cpu.clock() + LongestLead) synchronize(cpu);
  stepTimers(timerWaitStates[setting]);
}

void SMP::stepTimers(uint ticks) {
  timer0.step(ticks, timersRunning());
  timer1.step(ticks, timersRunning());
  timer2.step(ticks, timersRunning());
}

uint8 SMP::busRead(uint16 address) {
  if (isRegister(address)) return readIO(address);
  if (isBootROM(address)) return ipl[address % ipl.size()];
  return io.ramDisconnect ? DisconnectedRAM : dsp.apuRAM[address];
}

void SMP::busWrite(uint16 address, uint8 data) {
  if (isRegister(address)) writeIO(address, data);
  // The RAM sees every write, even under the registers and the boot ROM.
  if (io.ramWriteEnable && !io.ramDisconnect) dsp.apuRAM[address] = data;
}

}  // namespace SuperFamicom
