/*
 * Turns the register offsets into places in the RAM and lets all others through unchanged. A write
 * to 1FF5 or 1FF6 both changes the selection and lands in the RAM, from where power picks it up
 * again.
 */
#include "sfc/coprocessor/obc1/obc1.hpp"

namespace SuperFamicom {

OBC1 obc1;

// The registers are kept in the RAM too, and so by its battery.
void OBC1::power() {
  selectTable(ramRead(0x1ff5));
  selectObject(ramRead(0x1ff6));
}

void OBC1::serialize(serializer& s) {
  s(ram, address, base, shift);
  // This forces a loaded state back into range; on a save the values already fit.
  address &= 0x7f;
  if (base != LowTable) base = HighTable;
  shift &= 6;
}

uint8 OBC1::read(uint24 offset, uint8 data) { return ramRead(locate(offset), data); }

void OBC1::write(uint24 offset, uint8 data) {
  uint13 target = locate(offset);
  switch (uint13(offset)) {
  case 0x1ff4: {
    uint8 fourObjects = ramRead(target);
    setBits(fourObjects, shift, shift + 1, data);
    data = fourObjects;
    break;
  }
  case 0x1ff5: selectTable(data); break;
  case 0x1ff6: selectObject(data); break;
  }
  ramWrite(target, data);
}

void OBC1::selectTable(uint8 data) { base = bit(data, 0) ? LowTable : HighTable; }

void OBC1::selectObject(uint8 data) {
  address = bits(data, 0, 6);
  shift = bits(data, 0, 1) * 2;
}

// The byte of RAM behind an offset.
uint13 OBC1::locate(uint13 offset) const {
  if (offset >= 0x1ff0 && offset <= 0x1ff3) return base + address * 4 + offset % 4;
  // Four objects share a byte: object 5 uses base + 201 with a shift of 2.
  if (offset == 0x1ff4) return base + 0x200 + address / 4;
  return offset;
}

}  // namespace SuperFamicom
