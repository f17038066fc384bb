/*
 * Answers the CPU's reads of ROM, RAM and registers, and swaps in decompressed bytes during a DMA.
 * dmaWrite() copies each channel's source and count as the CPU sets them; mcuromRead() compares a
 * ROM address with the sources of the armed channels, and on a match decompress() supplies the
 * byte and counts it off. The channels share one decompressor and one dmaReady flag, so a single
 * stream is in progress at a time.
 */
#include "sfc/coprocessor/sdd1/sdd1.hpp"

#include "sfc/cpu/cpu.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

SDD1 sdd1;

void SDD1::power() {
  if (!system.mapped()) bus.map({&SDD1::dmaRead, this}, {&SDD1::dmaWrite, this}, "00-3f,80-bf:4300-437f");
  // With banks 0 to 3 in the four registers, C0-FF shows the first 4 MiB of the ROM in order.
  r4800 = r4801 = 0;
  r4804 = 0;
  r4805 = 1;
  r4806 = 2;
  r4807 = 3;
  dma = {};
  dmaReady = false;
}

void SDD1::unload() {
  rom.reset();
  ram.reset();
  decompressor = {};
}

uint8 SDD1::read(uint24 address, uint8 data) {
  address = 0x4800 | (address & 0xf);
  switch (address) {
  case 0x4800: return r4800;
  case 0x4801: return r4801;
  case 0x4804: return r4804;
  case 0x4805: return r4805;
  case 0x4806: return r4806;
  case 0x4807: return r4807;
  default: return rom.readMirrored(address, data);
  }
}

void SDD1::write(uint24 address, uint8 data) {
  switch (0x4800 | (address & 0xf)) {
  case 0x4800: r4800 = data; break;
  case 0x4801: r4801 = data; break;
  case 0x4804: r4804 = data & 0x8f; break;
  case 0x4805: r4805 = data & 0x8f; break;
  case 0x4806: r4806 = data & 0x8f; break;
  case 0x4807: r4807 = data & 0x8f; break;
  }
}

uint8 SDD1::dmaRead(uint24 address, uint8 data) { return cpu.readDMA(address, data); }

void SDD1::dmaWrite(uint24 address, uint8 data) {
  // Bits 4-6 number the channel: a write to 4325 sets the low byte of channel 2's count.
  Channel& channel = dma[bits(address, 4, 6)];
  switch (address & 0xf) {
  case 2: setByte(channel.addr, 0, data); break;  // A1TxL
  case 3: setByte(channel.addr, 1, data); break;  // A1TxH
  case 4: setByte(channel.addr, 2, data); break;  // A1Bx
  case 5: setByte(channel.size, 0, data); break;  // DASxL
  case 6: setByte(channel.size, 1, data); break;  // DASxH
  }
  // The CPU still needs the write, as the mapping over 4300-437F puts this handler in front of its
  // own registers.
  cpu.writeDMA(address, data);
}

uint8 SDD1::mmcRead(uint address, uint8 data) {
  // The mask drops the fold flag in bit 7. With 1 in r4805, D12345 reads ROM offset 112345.
  uint bank = std::array{r4804, r4805, r4806, r4807}[bits(address, 20, 21)] & 0xf;
  return rom.readMirrored(bank << 20 | (address & 0xfffff), data);
}

// A game makes its DMA read one fixed address, which is all that tells the chip a transfer from a fetch.
uint8 SDD1::mcuromRead(uint24 address, uint8 data) {
  if (!bit(address, 22)) return loromRead(address, data);
  // Each pass clears the lowest set bit, so if two armed channels have the same source, the lower
  // one is served.
  for (uint armed = r4800 & r4801; armed; armed &= armed - 1) {
    uint channel = std::countr_zero(armed);
    if (dma[channel].addr == address) return decompress(channel);
  }
  return mmcRead(address, data);
}

uint8 SDD1::loromRead(uint24 address, uint8 data) {
  bool folded = bit(bit(address, 23) ? r4807 : r4805, 7);
  // Banks are 32 KiB here. 20:8000 reads offset 100000, or offset 0 when folded, because bit 21 is
  // then left out.
  uint bank = bits(address, 16, folded ? 20 : 21);
  return rom.readMirrored(bank << 15 | (address & 0x7fff), data);
}

uint8 SDD1::decompress(uint channel) {
  if (!dmaReady) decompressor.init(dma[channel].addr);
  // The count drops before the test, so a count of 0 wraps to FFFF and the transfer runs for 65536
  // bytes. The last byte disarms the channel, and the next transfer starts with init().
  dmaReady = --dma[channel].size != 0;
  if (!dmaReady) setBit(r4801, channel, 0);
  return decompressor.read();
}

uint8 SDD1::mcuramRead(uint24 address, uint8 data) { return ram.readMirrored(address & 0x1fff, data); }

void SDD1::mcuramWrite(uint24 address, uint8 data) { ram.writeMirrored(address & 0x1fff, data); }

// The decompressor is saved by serializeAppendix() instead. A state taken in mid-transfer needs
// both, since a set dmaReady makes decompress() skip init().
void SDD1::serialize(serializer& s) { s(ram, r4800, r4801, r4804, r4805, r4806, r4807, dma, dmaReady); }

}  // namespace SuperFamicom
