/*
 * Runs a device in a thread of its own and keeps its state in its port's block. A thread finds its
 * device through the ports, so the device must be in its port before the thread first runs.
 */
#include "sfc/system/peripheral.hpp"

#include <array>
#include <cstring>

#include "kesl/assert.hpp"
#include "sfc/controller/controller.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/expansion/expansion.hpp"

namespace SuperFamicom {

namespace {

// Room for the device with the most state, a pair of light guns.
constexpr uint BlockSize = 128;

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
  endStep(cpu);
}

void Peripheral::serializeBlock(serializer& s, uint deviceID, Peripheral* device) {
  uint32 writer = deviceID;
  std::array<uint8, BlockSize> block{};
  if (s.mode() == serializer::Mode::Save && device) {
    serializer own(BlockSize);
    device->serialize(own);
    KESL_ASSERT(!own.failed());
    // A device that writes 20 bytes leaves the other 108 as zeros.
    std::memcpy(block.data(), own.data(), own.size());
  }
  s(writer, block);
  // The id and block are consumed even when they do not apply, so whatever follows in the state is
  // still read from its right place.
  if (!s.loading() || !device || writer != deviceID) return;
  serializer own(block.data(), BlockSize);
  device->serialize(own);
}

void Peripheral::listThreads() {
  cpu.replan();
  cpu.peripheralThreads.reset();
  for (Peripheral* device : connected()) {
    if (device) cpu.peripheralThreads.append(device);
  }
}

}  // namespace SuperFamicom
