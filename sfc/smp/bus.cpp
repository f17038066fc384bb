// The S-SMP's bus cycles: time passes first, and the access falls at the end of the cycle.
#include "sfc/dsp/dsp.hpp"
#include "sfc/smp/smp.hpp"

namespace SuperFamicom {

namespace {

constexpr uint8 DisconnectedRAM = 0x5a;

}  // namespace

// TEST's wait for RAM stretches only the cycles that move one of its bytes: an idle cycle takes the other
// wait, wherever its address lies. The byte is left on the bus, so only a register can tell this cycle from
// a read.
void SMP::idle(uint16 address) {
  wait(ioWait);
  if (isRegister(address)) [[unlikely]]
    readIO(address);
}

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

SMP::Wait SMP::waitSelect(uint16 address) const {
  return isRegister(address) || isBootROM(address) ? ioWait : ramWait;
}

uint8 SMP::busRead(uint16 address) {
  if (isRegister(address)) return readIO(address);
  if (isBootROM(address)) return ipl[address % ipl.size()];
  if (dsp.mayWrite(address)) synchronizeDSP();
  return io.ramDisconnect ? DisconnectedRAM : dsp.apuRAM[address];
}

void SMP::busWrite(uint16 address, uint8 data) {
  if (isRegister(address)) writeIO(address, data);

  // The RAM sees every write, even under the registers and the boot ROM.
  if (!io.ramWriteEnable || io.ramDisconnect) return;
  // A voice may be playing from any address.
  if (dsp.apuRAM[address] != data || dsp.mayWrite(address)) synchronizeDSP();
  dsp.apuRAM[address] = data;
}

}  // namespace SuperFamicom
