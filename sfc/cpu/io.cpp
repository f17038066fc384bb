// The registers as the 65816 sees them. A reader is given the last value on the bus, which shows in every
// bit that the register does not drive.
#include "sfc/controller/controller.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/ppu/ppu.hpp"
#include "sfc/smp/smp.hpp"

namespace SuperFamicom {

namespace {

// Bit 16 is clear here, so the OR with WMADD reaches both banks: a WMADD of 012345 gives 7f2345.
constexpr uint WorkRamBank = 0x7e0000;

// Both ports share one latch line.
void latchControllers(bool level) {
  controllerPort1.device->latch(level);
  controllerPort2.device->latch(level);
}

}  // namespace

uint8 CPU::readAPU(uint24 address, uint8) {
  // The S-SMP runs on its own clock. Without the catch-up the read could give a port as it stood
  // before the S-SMP's latest writes.
  synchronize(smp);
  return smp.portRead(address & 3);
}

void CPU::writeAPU(uint24 address, uint8 data) {
  // The S-SMP must first run up to this moment, or it would meet the new value too early in its
  // own time.
  synchronize(smp);
  smp.portWrite(address & 3, data);
}

uint8 CPU::readCPU(uint24 address, uint8 data) {
  // Bus cycles are only counted in `alu.owed` as they pass. The steps owed are worked off here, so
  // that RDDIV and RDMPY show a result as far as it has got. The cycle of this read is added
  // later.
  alu.catchUp();
  switch (uint16(address)) {
  case 0x2180: return bus.read(WorkRamBank | io.wmadd++, r.mdr);               // WMDATA
  case 0x4016: return (r.mdr & 0xfc) | controllerPort1.device->data();         // JOYSER0
  // Bits 2 to 4 read as ones and the top three come from the bus: with 42 on the bus and a 1 on
  // the first data line, the result is 5d.
  case 0x4017: return (r.mdr & 0xe0) | 0x1c | controllerPort2.device->data();  // JOYSER1
  // Reading has an effect: the flag is cleared, unless the latest sample has just set it.
  case 0x4210: return (r.mdr & 0x70) | rdnmi() << 7 | revision;                // RDNMI
  // This also withdraws an IRQ that has not been latched yet, under the same exception.
  case 0x4211: return (r.mdr & 0x7f) | timeup() << 7;                          // TIMEUP
  case 0x4212: {                                                               // HVBJOY
    bool hblank = hcounter() <= 2 || hcounter() >= 1096;
    // The beam is taken without delay here, while the NMI sees it late, so this bit can rise
    // before the flag in RDNMI.
    bool vblank = vcounter() >= ppu.displayedLines();
    return (r.mdr & 0x3e) | vblank << 7 | hblank << 6 | joypads.reading;
  }
  case 0x4213: return io.wrio;                  // RDIO
  case 0x4214: return byte(alu.rddiv, 0);       // RDDIVL
  case 0x4215: return byte(alu.rddiv, 1);       // RDDIVH
  case 0x4216: return byte(alu.rdmpy, 0);       // RDMPYL
  case 0x4217: return byte(alu.rdmpy, 1);       // RDMPYH
  // The automatic read shifts straight into these registers, so reading them while HVBJOY bit 0 is
  // set gives half-shifted values.
  case 0x4218: return byte(joypads.joy[0], 0);  // JOY1L
  case 0x4219: return byte(joypads.joy[0], 1);  // JOY1H
  case 0x421a: return byte(joypads.joy[1], 0);  // JOY2L
  case 0x421b: return byte(joypads.joy[1], 1);  // JOY2H
  case 0x421c: return byte(joypads.joy[2], 0);  // JOY3L
  case 0x421d: return byte(joypads.joy[2], 1);  // JOY3H
  case 0x421e: return byte(joypads.joy[3], 0);  // JOY4L
  case 0x421f: return byte(joypads.joy[3], 1);  // JOY4H
  }
  // Write-only and unassigned addresses give back the bus value unchanged.
  return data;
}

void CPU::writeCPU(uint24 address, uint8 data) {
  switch (uint16(address)) {
  case 0x2180: return bus.write(WorkRamBank | io.wmadd++, data);  // WMDATA
  case 0x2181: return setByte(io.wmadd, 0, data);                 // WMADDL
  case 0x2182: return setByte(io.wmadd, 1, data);                 // WMADDM
  case 0x2183: return setByte(io.wmadd, 2, data);                 // WMADDH
  case 0x4016: return latchControllers(bit(data, 0));             // JOYSER0
  case 0x4200:                                                    // NMITIMEN
    // Looked at only on the first step of the automatic read, so a change during the read does not
    // affect it.
    io.joypadAutoRead = bit(data, 0);
    return nmitimenUpdate(data);
  case 0x4201:  // WRIO
    // Bit 7 is wired to the S-PPU's latch pin, and to the light gun in port 2.
    if (bit(io.wrio, 7) && !bit(data, 7)) ppu.latchCounters();
    // Stored after the test, which needs the old value to see bit 7 fall: 80 then 00 latches the
    // counters, a second 00 does not.
    io.wrio = data;
    return;
  case 0x4202: alu.wrmpya = data; return;            // WRMPYA
  case 0x4203: return alu.multiply(data);            // WRMPYB
  case 0x4204: return setByte(alu.wrdiva, 0, data);  // WRDIVL
  case 0x4205: return setByte(alu.wrdiva, 1, data);  // WRDIVH
  case 0x4206: return alu.divide(data);              // WRDIVB
  case 0x4207: return setTimer(io.htime, 0, data);   // HTIMEL
  case 0x4208: return setTimer(io.htime, 1, data);   // HTIMEH
  case 0x4209: return setTimer(io.vtime, 0, data);   // VTIMEL
  case 0x420a: return setTimer(io.vtime, 1, data);   // VTIMEH
  case 0x420b:                                       // MDMAEN
    for (uint index = 0; index < channels.size(); index++) channels[index].dmaEnable = bit(data, index);
    // Zero clears the enable bits but requests nothing.
    if (!data) return;
    requests.dmaRequested = true;
    dma.stage = DmaStage::Due;
    // Added with OR, so that an interrupt already due is kept.
    stepDue |= RecordDue;
    return;
  case 0x420c:  // HDMAEN
    for (uint index = 0; index < channels.size(); index++) channels[index].hdmaEnable = bit(data, index);
    return;
  case 0x420d:  // MEMSEL
    // This reaches only the cartridge area of banks 80 and up; below them `accessTime` always
    // gives SlowCycle.
    io.romAccessTime = bit(data, 0) ? FastCycle : SlowCycle;
    return selectRomTiming();
  }
}

void CPU::setTimer(uint9& target, uint half, uint8 data) {
  setByte(target, half, data);
  // Cycles pass as plain up to a position worked out from the old time, so a match moved nearer
  // would be passed over without a new plan. An HTIME of 100 puts that position at 101 * 4 + 10 =
  // 414.
  replan();
}

// In vertical blank, one bit is shifted in from each data line every 256 clocks.
void CPU::joypadEdge() {
  if (vcounter() < ppu.displayedLines()) return;
  if (joypads.step == 0) joypads.readEnabled = io.joypadAutoRead;
  // True for steps 0 to 15, whether or not the read is enabled; the seventeenth call clears it.
  joypads.reading = joypads.step < 16;

  if (joypads.reading && joypads.readEnabled) {
    if (joypads.step == 0) {
      latchControllers(true);
      latchControllers(false);
      joypads.joy = {};
    }
    // One answer carries both data lines of a port, so each device is asked once a step.
    uint2 port1 = controllerPort1.device->data();
    uint2 port2 = controllerPort2.device->data();
    // After sixteen steps the first bit read stands in bit 15.
    joypads.joy[0] = joypads.joy[0] << 1 | bit(port1, 0);
    joypads.joy[1] = joypads.joy[1] << 1 | bit(port2, 0);
    joypads.joy[2] = joypads.joy[2] << 1 | bit(port1, 1);
    joypads.joy[3] = joypads.joy[3] << 1 | bit(port2, 1);
  }
  joypads.step++;
}

uint8 CPU::readDMA(uint24 address, uint8 data) {
  // Address bits 4 to 6 choose the channel and the mask below removes them: 4325 is DASxL of
  // channel 2.
  const Channel& channel = channels[bits(address, 4, 6)];
  switch (address & 0xff0f) {
  case 0x4300: return channel.readControl();          // DMAPx
  case 0x4301: return channel.bBusAddress;            // BBADx
  case 0x4302: return byte(channel.aBusAddress, 0);   // A1TxL
  case 0x4303: return byte(channel.aBusAddress, 1);   // A1TxH
  case 0x4304: return channel.aBusBank;               // A1Bx
  case 0x4305: return byte(channel.byteCount, 0);     // DASxL
  case 0x4306: return byte(channel.byteCount, 1);     // DASxH
  case 0x4307: return channel.indirectBank;           // DASBx
  case 0x4308: return byte(channel.tableAddress, 0);  // A2AxL
  case 0x4309: return byte(channel.tableAddress, 1);  // A2AxH
  case 0x430a: return channel.lineCount;              // NTRLx
  case 0x430b:
  case 0x430f: return channel.spareByte;
  }
  return data;
}

void CPU::writeDMA(uint24 address, uint8 data) {
  Channel& channel = channels[bits(address, 4, 6)];
  switch (address & 0xff0f) {
  case 0x4300: channel.writeControl(data); break;              // DMAPx
  case 0x4301: channel.bBusAddress = data; break;              // BBADx
  case 0x4302: setByte(channel.aBusAddress, 0, data); break;   // A1TxL
  case 0x4303: setByte(channel.aBusAddress, 1, data); break;   // A1TxH
  case 0x4304: channel.aBusBank = data; break;                 // A1Bx
  case 0x4305: setByte(channel.byteCount, 0, data); break;     // DASxL
  case 0x4306: setByte(channel.byteCount, 1, data); break;     // DASxH
  case 0x4307: channel.indirectBank = data; break;             // DASBx
  case 0x4308: setByte(channel.tableAddress, 0, data); break;  // A2AxL
  case 0x4309: setByte(channel.tableAddress, 1, data); break;  // A2AxH
  case 0x430a: channel.lineCount = data; break;                // NTRLx
  case 0x430b:
  case 0x430f: channel.spareByte = data; break;
  }
}

uint8 CPU::Channel::readControl() const {
  // All eight bits are stored, so none comes from the bus. The layout must match `writeControl`.
  return bToA << 7 | indirectMode << 6 | spareBit << 5 | decrement << 4 | fixedAddress << 3 | mode;
}

void CPU::Channel::writeControl(uint8 data) {
  // For example, 99 sets mode 1, fixedAddress, decrement and bToA.
  mode = bits(data, 0, 2);
  fixedAddress = bit(data, 3);
  decrement = bit(data, 4);
  spareBit = bit(data, 5);
  indirectMode = bit(data, 6);
  bToA = bit(data, 7);
}

}  // namespace SuperFamicom
