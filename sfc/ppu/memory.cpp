// The S-CPU's ports into video RAM, object memory and palette memory. While the picture is being drawn the
// memories belong to the drawing: video RAM is out of reach, and an access to either of the others lands
// wherever the drawing last pointed.
#include <cstring>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

// Remapping rotates the low 8, 9 or 10 bits of the address left by three, so that a row of a bitmap can be
// streamed into a row of tiles.
uint PPU::mappedVramAddress() const {
  uint address = io.vramAddress;
  if (io.vramRemap) {
    uint top = 6 + io.vramRemap;
    setBits(address, 0, top, address << 3 | bits(address, top - 2, top));
  }
  return address;
}

void PPU::fetchVram() { latch.vramData = activeDisplay() ? 0 : vram[mappedVramAddress()]; }

// The latch is refilled before the address steps, so the first word after a change of address comes twice.
uint8 PPU::readVram(bool high) {
  uint8 data = byte(latch.vramData, high);
  if (high == io.vramIncrementHigh) {
    fetchVram();
    io.vramAddress += io.vramStep;
  }
  return data;
}

void PPU::writeVram(bool high, uint8 data) {
  uint address = mappedVramAddress();
  if (!activeDisplay() && byte(vram[address], high) != data) {
    if (uint layers = readersOf(address)) fetch(layers);
    setByte(vram[address], high, data);
  }
  if (high == io.vramIncrementHigh) io.vramAddress += io.vramStep;
}

void PPU::resetOamAddress() {
  io.oamAddress = io.oamBaseAddress;
  updateFirstObject();
}

void PPU::updateFirstObject() { obj.io.firstObject = io.oamRotation ? io.oamAddress >> 2 : 0; }

uint10 PPU::oamBus(uint10 address) const { return activeDisplay() ? latch.oamBusAddress : address; }

uint8 PPU::readOam() {
  uint8 data = obj.oam.read(oamBus(io.oamAddress++));
  updateFirstObject();
  return data;
}

// The low table is written a word at a time, the high table a byte at a time.
void PPU::writeOam(uint8 data) {
  uint10 address = io.oamAddress++;
  bool odd = bit(address, 0);
  if (!odd) latch.oamLow = data;
  if (address >= OAM::HighTable) {
    obj.oam.write(oamBus(address), data);
  } else if (odd) {
    obj.oam.write(oamBus(address - 1), latch.oamLow);
    obj.oam.write(oamBus(address), data);
  }
  updateFirstObject();
}

// Unlike the other two memories, the palette is free during the horizontal blank.
uint16& PPU::addressedCgram() {
  if (activeDisplay()) draw();
  bool busy = activeDisplay() && vcounter() != 0 && hcounter() >= 88 && hcounter() < 1096;
  return screen.cgram[busy ? latch.cgramBusAddress : io.cgramAddress];
}

uint8 PPU::readCgram() {
  uint16 color = addressedCgram();
  if (!io.cgramHigh++) return byte(color, 0);
  io.cgramAddress++;
  return bits(color, 8, 14) | (ppu2.openBus & 0x80);
}

void PPU::writeCgram(uint8 data) {
  if (!io.cgramHigh++) {
    latch.cgramLow = data;
    return;
  }
  addressedCgram() = bits(data, 0, 6) << 8 | latch.cgramLow;
  io.cgramAddress++;
}

uint8 PPU::OAM::read(uint10 address) const {
  if (address >= HighTable) {
    uint8 data = 0;
    for (uint slot = 0; slot < 4; slot++) {
      const Object& entry = object[address % 32 * 4 + slot];
      data |= (entry.size << 1 | bit(entry.x, 8)) << 2 * slot;
    }
    return data;
  }

  const Object& entry = object[address / 4];
  switch (address % 4) {
  case 0: return byte(entry.x, 0);
  case 1: return entry.y;
  case 2: return entry.character;
  default:
    return entry.vflip << 7 | entry.hflip << 6 | entry.priority << 4 | entry.palette << 1 | entry.nameSelect;
  }
}

// Sixteen objects at a time, with a byte for each that is all ones where the object reaches the line.
std::array<uint64, 2> PPU::OAM::reaching(uint8 line, uint8 lines) const {
  using Bytes [[gnu::vector_size(16)]] = uint8;
  std::array<uint64, 2> found = {};
  for (uint first = 0; first < std::size(tops); first += sizeof(Bytes)) {
    Bytes group;
    std::memcpy(&group, &tops[first], sizeof group);
    Bytes rows = Bytes{} + line - group;
    auto near = rows < lines;
    uint64 reached[2];
    std::memcpy(reached, &near, sizeof reached);
    // The top bit of each byte, gathered into the top byte.
    for (uint half : {0, 1}) {
      uint64 bits = (reached[half] & 0x8080808080808080) * 0x0002040810204081 >> 56;
      found[first / 64] |= bits << (first % 64 + 8 * half);
    }
  }
  return found;
}

void PPU::OAM::findTops() {
  for (uint index = 0; index < std::size(object); index++) tops[index] = object[index].y;
}

void PPU::OAM::write(uint10 address, uint8 data) {
  if (address >= HighTable) {
    for (uint slot = 0; slot < 4; slot++) {
      Object& entry = object[address % 32 * 4 + slot];
      setBit(entry.x, 8, bit(data, 2 * slot));
      entry.size = bit(data, 2 * slot + 1);
    }
    return;
  }

  Object& entry = object[address / 4];
  switch (address % 4) {
  case 0: setByte(entry.x, 0, data); break;
  case 1: entry.y = tops[address / 4] = data; break;
  case 2: entry.character = data; break;
  case 3:
    entry.nameSelect = bit(data, 0);
    entry.palette = bits(data, 1, 3);
    entry.priority = bits(data, 4, 5);
    entry.hflip = bit(data, 6);
    entry.vflip = bit(data, 7);
    break;
  }
}

}  // namespace SuperFamicom
