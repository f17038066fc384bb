/*
 * Holds what the devices on a controller port share. `relatch` restarts the serial report when the
 * latch changes and `shift` hands out its bits, while `iobit` and `poll` reach the S-CPU's I/O
 * port and the front end. `connect` replaces the device.
 */
#include "sfc/controller/controller.hpp"

#include "emulator/platform.hpp"
#include "sfc/controller/gamepad.hpp"
#include "sfc/controller/light-gun.hpp"
#include "sfc/controller/mouse.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

ControllerPort controllerPort1;
ControllerPort controllerPort2;

bool Controller::iobit() const { return bit(cpu.pio(), 6 + port); }

void Controller::iobit(bool level) {
  uint8 wrio = cpu.pio();
  setBit(wrio, 6 + port, level);
  bus.write(0x4201, wrio);
}

int16 Controller::poll(uint device, uint input) const {
  return Emulator::platform->inputPoll(port, device, input);
}

bool Controller::relatch(bool level) {
  if (level == latched) return false;
  latched = level;
  serialIndex = 0;
  return true;
}

bool Controller::shift(uint32 report, uint length) {
  // Of 8 bits, the first read gives bit 7 and the eighth bit 0. The index then stays at the length
  // until the latch changes, so extra reads cannot bring it back to 0, where the guns sample their
  // buttons.
  return serialIndex >= length || bit(report, length - ++serialIndex);
}

void Controller::serialize(serializer& s) {
  Peripheral::serialize(s);
  s(latched, serialIndex);
}

void ControllerPort::connect(uint deviceID) {
  if (!system.powered()) return;
  this->deviceID = deviceID;
  // The old device is destroyed before the next is constructed.
  device.reset();
  switch (deviceID) {
  case ID::Device::Gamepad: device = std::make_unique<Gamepad>(port); break;
  case ID::Device::Mouse: device = std::make_unique<Mouse>(port); break;
  case ID::Device::SuperMultitap: device = std::make_unique<SuperMultitap>(port); break;
  case ID::Device::SuperScope: device = std::make_unique<SuperScope>(port); break;
  case ID::Device::Justifier: device = std::make_unique<Justifier>(port, false); break;
  case ID::Device::Justifiers: device = std::make_unique<Justifier>(port, true); break;
  default: device = std::make_unique<Controller>(port);
  }
  Peripheral::listThreads();
}

}  // namespace SuperFamicom
