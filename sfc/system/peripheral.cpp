#include "sfc/system/peripheral.hpp"

#include <array>

#include "sfc/controller/controller.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/expansion/expansion.hpp"

namespace SuperFamicom {

namespace {

std::array<Peripheral*, 3> connected() {
  return {controllerPort1.device.get(), controllerPort2.device.get(), expansionPort.device.get()};
}

}  // namespace

Peripheral::Peripheral() { create(Enter, 1); }

Peripheral::~Peripheral() { scheduler.remove(*this); }

void Peripheral::Enter() {
  Peripheral* self = nullptr;
  for (Peripheral* device : connected()) {
    if (device && device->active()) self = device;
  }
  while (true) {
    scheduler.synchronize();
    self->main();
  }
}

void Peripheral::main() {
  step(1);
  synchronize(cpu);
}

void Peripheral::listThreads() {
  cpu.replan();
  cpu.peripheralThreads.reset();
  for (Peripheral* device : connected()) {
    if (device) cpu.peripheralThreads.append(device);
  }
}

}  // namespace SuperFamicom
