// The chip's own bus is laid out as the S-CPU sees the board. Where nothing answers, it reads 0.
#include "sfc/coprocessor/hitachidsp/hitachidsp.hpp"

namespace SuperFamicom {

namespace {

bool inRegisters(uint address) { return (address & 0x40ec00) == 0x006c00; }  // 6c00-6fff and 7c00-7fff
bool inDataRAM(uint address) { return (address & 0x40e000) == 0x006000; }    // the rest of 6000-7fff
bool inROM(uint address) { return (address & 0x408000) == 0x008000; }        // 00-3f,80-bf:8000-ffff
bool inRAM(uint address) { return (address & 0xf88000) == 0x700000; }        // 70-77:0000-7fff

uint romOffset(uint address) { return bits(address, 16, 21) << 15 | bits(address, 0, 14); }
uint ramOffset(uint address) { return bits(address, 16, 18) << 15 | bits(address, 0, 14); }

}  // namespace

uint8 HitachiDSP::read(uint24 address) {
  if (inROM(address)) return rom.readMirrored(romOffset(address), 0);
  if (inRegisters(address)) return dspRead(address, 0);
  if (inDataRAM(address)) return dramRead(address, 0);
  if (inRAM(address)) return ramRead(ramOffset(address), 0);
  return 0;
}

// Null unless the ROM holds the whole page in one piece.
const uint8* HitachiDSP::pageInROM(uint24 address) {
  bool whole = inROM(address) && inROM(address + PageSize - 1) && romOffset(address) + PageSize <= rom.size();
  return whole ? rom.data() + romOffset(address) : nullptr;
}

void HitachiDSP::write(uint24 address, uint8 data) {
  if (inRegisters(address)) return dspWrite(address, data);
  if (inDataRAM(address)) return dramWrite(address, data);
  if (inRAM(address)) return ramWrite(ramOffset(address), data);
}

uint8 HitachiDSP::dramRead(uint24 address, uint8 data) {
  uint12 offset = address;
  return offset < dataRAM.size() ? dataRAM[offset] : data;
}

void HitachiDSP::dramWrite(uint24 address, uint8 data) {
  uint12 offset = address;
  if (offset < dataRAM.size()) dataRAM[offset] = data;
}

uint8 HitachiDSP::romRead(uint24 address, uint8 data) {
  if (regs.halt) return rom.readMirrored(address, 0);
  return (address & 0x7fe0) == 0x7fe0 ? vectors[address & 0x1f] : data;
}

}  // namespace SuperFamicom
