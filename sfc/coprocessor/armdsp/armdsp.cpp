#include "sfc/coprocessor/armdsp/armdsp.hpp"

#include "sfc/cartridge/cartridge.hpp"
#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

ArmDSP armdsp;

void ArmDSP::Enter() {
  while (true) {
    scheduler.synchronize();
    armdsp.main();
  }
}

void ArmDSP::main() {
  if (bridge.reset || !bridge.ready) [[unlikely]]
    return boot();
  cpsr().t = false;
  instruction();
}

// One step at a time, so that a state can be saved however long the S-CPU holds the reset line.
void ArmDSP::boot() {
  if (bridge.reset) return step(1);
  step(BootClocks);
  bridge.ready = true;
}

void ArmDSP::step(uint clocks) {
  if (bridge.timer) bridge.timer--;
  Thread::step(clocks);
  synchronize(cpu);
}

void ArmDSP::power() {
  random.array(programRAM.data(), programRAM.size());
  bridge.reset = false;
  reset();
}

void ArmDSP::reset() {
  ARM7TDMI::power();
  create(Enter, Frequency);
  // A new thread starts at clock 0. Left there, it would hold back the normalisation of every other clock.
  Thread::step(cpu.clock() / scalar());

  bridge.cpuToArm.ready = bridge.armToCpu.ready = false;
  bridge.timer = bridge.timerLatch = 0;
  bridge.ready = bridge.signal = false;
}

void ArmDSP::unload() {
  programROM = {};
  dataROM = {};
  programRAM = {};
  bridge = {};
}

vector<uint8> ArmDSP::firmware() const {
  vector<uint8> image;
  if (!cartridge.has.ARMDSP) return image;
  for (uint8 byte : programROM) image.append(byte);
  for (uint8 byte : dataROM) image.append(byte);
  return image;
}

void ArmDSP::serialize(serializer& s) {
  ARM7TDMI::serialize(s);
  Thread::serialize(s);
  s(programRAM, bridge);
}

}  // namespace SuperFamicom
