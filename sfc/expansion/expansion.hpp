// The expansion port under the console. Its devices attach themselves to the B bus while they are connected.
#pragma once

#include <memory>

#include "sfc/system/peripheral.hpp"

namespace SuperFamicom {

// The base of every expansion device, and by itself the empty port.
struct Expansion : Peripheral {
  Expansion() = default;
};

struct ExpansionPort {
  void connect(uint deviceID);
  void power() {}
  void unload() { device.reset(); }
  void serialize(serializer&) {}
  void serializeAppendix(serializer& s) { Peripheral::serializeBlock(s, deviceID, device.get()); }

  uint deviceID = ID::Device::None;
  std::unique_ptr<Expansion> device;
};

extern ExpansionPort expansionPort;

}  // namespace SuperFamicom
