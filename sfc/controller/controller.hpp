// The two controller ports. Each has a latch line, two serial data lines and one bit of the S-CPU's I/O port.
// A change of the latch restarts a device's report, and every read shifts out its next bit.
#pragma once

#include <memory>

#include "sfc/system/peripheral.hpp"

namespace SuperFamicom {

// The base of every controller, and by itself the empty port.
struct Controller : Peripheral {
  explicit Controller(uint port) : port(port) {}

  virtual uint2 data() { return 0; }
  virtual void latch(bool) {}
  void serialize(serializer& s) override;

protected:
  bool iobit() const;
  void iobit(bool level);
  int16 poll(uint device, uint input) const;

  // Follows the latch line. True if it changed, which restarts the report.
  bool relatch(bool level);
  // The next bit of a report whose first bit is its highest; after the last, the line stays high.
  bool shift(uint32 report, uint length);

  const uint port;
  bool latched = false;
  uint serialIndex = 0;
};

struct ControllerPort {
  void connect(uint deviceID);
  void power(uint portID) { port = portID; }
  void unload() { device.reset(); }
  void serialize(serializer&) {}
  void serializeAppendix(serializer& s) { Peripheral::serializeBlock(s, deviceID, device.get()); }

  uint port = 0;
  uint deviceID = ID::Device::None;
  std::unique_ptr<Controller> device;
};

extern ControllerPort controllerPort1;
extern ControllerPort controllerPort2;

}  // namespace SuperFamicom
