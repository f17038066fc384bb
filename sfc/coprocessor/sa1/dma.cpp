#include <algorithm>

#include "sfc/coprocessor/sa1/sa1.hpp"
#include "sfc/cpu/cpu.hpp"

namespace SuperFamicom {

void SA1::DMA::setFormat(uint newSize, uint newDepth) {
  size = std::min(newSize, 5u);
  depth = std::min(newDepth, 2u);
}

// A memory cannot be copied onto itself, but the addresses still move on.
void SA1::dmaNormal() {
  while (dma.dtc--) {
    uint24 source = dma.sda++;
    uint24 target = dma.dda++;
    if (dma.source != (dma.toBWRAM ? DMA::FromBWRAM : DMA::FromIRAM)) dmaWrite(target, dmaRead(source));
  }
  toSA1.dma.raise();
}

// An address outside the chosen memory selects nothing, and the open bus is copied.
uint8 SA1::dmaRead(uint24 address) {
  if (dma.source == DMA::FromIRAM) return iramRead(address, r.mdr);
  Area area = decodeArea(address);
  bool selected = (dma.source == DMA::FromROM && (area == Area::LoROM || area == Area::HiROM)) ||
                  (dma.source == DMA::FromBWRAM && (area == Area::BWRAMWindow || area == Area::BWRAM));
  return selected ? busRead(area, address, r.mdr) : r.mdr;
}

void SA1::dmaWrite(uint24 address, uint8 data) {
  if (!dma.toBWRAM) return iramWrite(address, data);
  Area area = decodeArea(address);
  if (area == Area::BWRAMWindow || area == Area::BWRAM) busWrite(area, address, data);
}

// Type 1 conversion: the S-CPU, told by an IRQ, copies what it takes for characters out of BW-RAM. Each is
// made from the bitmap there, in a buffer in I-RAM, at the moment its first byte is read.
void SA1::dmaCC1() {
  cpubwram.converting = true;
  if (toCPU.conversion.raise()) cpu.r.irq = true;
}

uint8 SA1::dmaCC1Read(uint24 offset, uint8 data) {
  uint index = offset % dma.characterBytes();
  if (index == 0) convertCharacter(mirror(offset - dma.sda, bwram.size()) / dma.characterBytes());
  return iramRead(dma.dda + index, data);
}

// Eight packed pixels take as many bytes as a pixel has bits.
void SA1::convertCharacter(uint number) {
  uint planes = dma.planes();
  uint columns = 1 << dma.size;
  uint pitch = columns * planes;
  uint corner = dma.sda + number / columns * 8 * pitch + number % columns * planes;

  for (uint row = 0; row < 8; row++) {
    uint64 packed = 0;
    for (uint index = 0; index < planes; index++) {
      setByte(packed, index, bwram.readMirrored(corner + row * pitch + index, r.mdr));
    }
    uint8 pixels[8];
    for (uint x = 0; x < 8; x++) pixels[x] = packed >> x * planes;
    storeRow(dma.dda, row, pixels);
  }
}

// Type 2 conversion: the SA-1 hands over a row at a time, through the two halves of BRF in turn, to fill a
// pair of characters in I-RAM.
void SA1::dmaCC2() {
  uint pair = dma.dda & ~(2 * dma.characterBytes() - 1);
  storeRow(pair + dma.line / 8 * dma.characterBytes(), dma.line % 8, &dma.brf[dma.line % 2 * 8]);
  dma.line = (dma.line + 1) % 16;
}

// The S-PPU's layout: planes in pairs, each pair's rows interleaved, the leftmost pixel in bit 7.
void SA1::storeRow(uint character, uint row, const uint8* pixels) {
  for (uint plane = 0; plane < dma.planes(); plane++) {
    uint8 data = 0;
    for (uint x = 0; x < 8; x++) setBit(data, 7 - x, bit(pixels[x], plane));
    iramWrite(character + plane / 2 * 16 + row * 2 + plane % 2, data);
  }
}

}  // namespace SuperFamicom
