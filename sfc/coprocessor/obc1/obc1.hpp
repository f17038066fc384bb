// OBC1: 8 KiB of RAM whose registers at 1FF0-1FF6 reach, by object number, into one of two tables laid out
// like the S-PPU's object memory: four bytes for each of 128 objects, then two more bits for each.
#pragma once

#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct OBC1 {
  void power();
  void unload() { ram.reset(); }
  void serialize(serializer&);

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);

  MappedRAM ram;

private:
  static constexpr uint16 LowTable = 0x1800;
  static constexpr uint16 HighTable = 0x1c00;

  uint8 ramRead(uint13 offset, uint8 data = 0) { return ram.readMirrored(offset, data); }
  void ramWrite(uint13 offset, uint8 data) { ram.writeMirrored(offset, data); }
  void selectTable(uint8 data);
  void selectObject(uint8 data);
  uint13 locate(uint13 offset) const;

  uint16 address = 0;  // the object's number
  uint16 base = HighTable;
  uint16 shift = 0;  // of the object's two bits within their byte
};

extern OBC1 obc1;

}  // namespace SuperFamicom
