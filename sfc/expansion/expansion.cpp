/*
 * Holds the console's one expansion port and swaps the device in it on request.
 */
#include "sfc/expansion/expansion.hpp"

#include "sfc/expansion/74qx/74qx.hpp"
#include "sfc/expansion/satellaview/satellaview.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

ExpansionPort expansionPort;

void ExpansionPort::connect(uint deviceID) {
  if (!system.powered()) return;
  this->deviceID = deviceID;
  // The old device goes first: its destructor unmaps addresses that the new one's constructor may
  // map, such as 2188-219F.
  device.reset();
  switch (deviceID) {
  case ID::Device::Satellaview: device = std::make_unique<Satellaview>(); break;
  case ID::Device::S74QX: device = std::make_unique<S74QX>(); break;
  default: device = std::make_unique<Expansion>();
  }
  Peripheral::listThreads();
}

}  // namespace SuperFamicom
