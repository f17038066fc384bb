#include "sfc/expansion/expansion.hpp"

#include "sfc/system/system.hpp"

namespace SuperFamicom {

ExpansionPort expansionPort;

void ExpansionPort::connect(uint deviceID) {
  if (!system.powered()) return;
  device.reset();
  switch (deviceID) {
  default: device = std::make_unique<Expansion>();
  }
  Peripheral::listThreads();
}

}  // namespace SuperFamicom
