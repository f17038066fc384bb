// The S-CPU's side of the chip: the registers at 3000-33ff, and the two memories.
#include "sfc/coprocessor/superfx/superfx.hpp"
#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"

namespace SuperFamicom {

namespace {

constexpr uint CacheWindow = 0x3100;

// The bits of SFR that exist.
constexpr uint16 StatusMask = 0x9f7e;

// What the S-CPU reads in place of ROM while the GSU has it. Interrupts are thereby vectored to work RAM:
// COP to 0104, NMI to 0108, IRQ to 010c and the others to 0100.
constexpr uint8 BusyVectors[16] = {0x00, 0x01, 0x00, 0x01, 0x04, 0x01, 0x00, 0x01,
                                   0x00, 0x01, 0x08, 0x01, 0x00, 0x01, 0x0c, 0x01};

uint decode(uint24 address) { return 0x3000 | (address & 0x3ff); }

}  // namespace

uint8 SuperFX::readIO(uint24 address, uint8) {
  cpu.synchronize(*this);
  switch (uint port = decode(address)) {
  case 0x3000 ... 0x301f: return byte(r[bits(port, 1, 4)], bit(port, 0));
  case 0x3030: return byte(sfr.word(prefix) & StatusMask, 0);
  case 0x3031: {  // reading acknowledges the interrupt
    uint8 data = byte(sfr.word(prefix) & StatusMask, 1);
    sfr.irq = cpu.r.irq = false;
    return data;
  }
  case 0x3034: return pbr;
  case 0x3036: return rombr;
  case 0x303b: return vcr;
  case 0x303c: return rambr;
  case 0x303e: return byte(cbr, 0);
  case 0x303f: return byte(cbr, 1);
  case 0x3100 ... 0x32ff: return readCache(port - CacheWindow);
  default: return 0;
  }
}

void SuperFX::writeIO(uint24 address, uint8 data) {
  cpu.synchronize(*this);
  switch (uint port = decode(address)) {
  case 0x3000 ... 0x301f: return writeRegister(bits(port, 1, 4), bit(port, 0), data);

  case 0x3030:  // SFR; unlike STOP, aborting the program here also resets the cache
    if (sfr.g && !bit(data, 5)) {
      cbr = 0;
      flushCache();
    }
    sfr.assign((sfr.word(prefix) & StatusMask & 0xff00) | data, prefix);
    return takeROM();

  case 0x3031: sfr.assign(data << 8 | (sfr.word(prefix) & StatusMask & 0x00ff), prefix); return takeROM();
  case 0x3033: bramr = bit(data, 0); return;

  case 0x3034:  // PBR
    pbr = data;
    return flushCache();

  case 0x3037:  // CFGR
    cfgr.ms0 = bit(data, 5);
    cfgr.irqMask = bit(data, 7);
    return;

  case 0x3038: scbr = data; return;
  case 0x3039: clsr = bit(data, 0); return;

  case 0x303a:  // SCMR
    scmr.colorMode = bits(data, 0, 1);
    scmr.height = bit(data, 5) << 1 | bit(data, 2);
    scmr.ran = bit(data, 3);
    scmr.ron = bit(data, 4);
    return takeROM();

  case 0x3100 ... 0x32ff: return writeCache(port - CacheWindow, data);
  }
}

void SuperFX::writeRegister(uint n, bool high, uint8 data) {
  setByte(r[n], high, data);
  if (n == 14) updateROMBuffer();
  // Completing the program counter starts the program.
  if (n == 15 && high) {
    sfr.g = true;
    takeROM();
  }
}

// Only the S-CPU starts the GSU or grants it the ROM, and from then on the S-CPU reads only vectors there:
// the pages that it has read in place are taken back at once.
void SuperFX::takeROM() {
  if (romTaken()) bus.reclaim();
}

uint SuperFX::CPUROM::size() const { return superfx.rom.size(); }

uint8 SuperFX::CPUROM::read(uint24 address, uint8 data) {
  if (superfx.romTaken()) return BusyVectors[address & 15];
  return superfx.rom.readMirrored(address, data);
}

// While the GSU leaves it the ROM, the S-CPU only fetches bytes there.
uint8* SuperFX::CPUROM::page(uint24 address) {
  bool whole = address + Bus::PageSize <= superfx.rom.size();
  return whole && !superfx.romTaken() ? superfx.rom.data() + address : nullptr;
}

void SuperFX::CPUROM::write(uint24 address, uint8 data) { superfx.rom.writeMirrored(address, data); }

uint SuperFX::CPURAM::size() const { return superfx.ram.size(); }

uint8 SuperFX::CPURAM::read(uint24 address, uint8 data) {
  if (superfx.sfr.g && superfx.scmr.ran) return data;
  return superfx.ram.readMirrored(address, data);
}

// Writes get through whoever has the RAM.
void SuperFX::CPURAM::write(uint24 address, uint8 data) { superfx.ram.writeMirrored(address, data); }

}  // namespace SuperFamicom
