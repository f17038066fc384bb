// The registers between the two processors, from either side.
#include "sfc/coprocessor/armdsp/armdsp.hpp"
#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

uint8 ArmDSP::read(uint24 address, uint8) {
  cpu.synchronize(*this);
  // Only the bits in the mask count, so 0x3801 and 0x38f8 both reach 0x3800.
  switch (address & 0xff06) {
  case 0x3800: return bridge.armToCpu.take();
  case 0x3802: bridge.signal = false; return 0;
  case 0x3804: return bridge.status();
  default: return 0;
  }
}

void ArmDSP::write(uint24 address, uint8 data) {
  cpu.synchronize(*this);
  switch (address & 0xff06) {
  case 0x3802: bridge.cpuToArm.put(data); break;
  case 0x3804:
    // Only a change from 0 to 1 resets the chip; writing 1 again merely keeps it held. Once the
    // bit is cleared, `boot` runs its delay and sets `ready`.
    if (bit(data, 0) && !bridge.reset) reset();
    bridge.reset = bit(data, 0);
    break;
  }
}

uint32 ArmDSP::readBridge(uint32 address) {
  switch (address & 0x3f) {
  case 0x10: return bridge.cpuToArm.take();
  case 0x20: return bridge.status();
  default: return 0;
  }
}

void ArmDSP::writeBridge(uint32 address, uint8 data) {
  switch (address & 0x3f) {
  case 0x00: bridge.armToCpu.put(data); break;
  case 0x10: bridge.signal = true; break;
  case 0x20: setByte(bridge.timerLatch, 0, data); break;
  case 0x24: setByte(bridge.timerLatch, 1, data); break;
  case 0x28: setByte(bridge.timerLatch, 2, data); break;
  case 0x2c:
    // Clocks already run must come off the old count. With 100 of them unsettled, a new timer of
    // 1000 would otherwise soon drop to 900.
    settle();
    bridge.timer = bridge.timerLatch;
    break;
  }
}

}  // namespace SuperFamicom
