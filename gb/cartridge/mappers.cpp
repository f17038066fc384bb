/*
 * Turns a game's bus accesses into offsets in the cartridge's ROM and RAM images. A write below
 * 8000 never alters ROM; at most it sets a register of the controller, which later reads and RAM
 * writes combine with the low address bits. A game must therefore choose its bank, and enable the
 * RAM where the controller guards it, before the access that relies on them.
 */
#include "gb/cartridge/mappers.hpp"

#include "emulator/platform.hpp"

namespace GameBoy {

using namespace Banking;

uint8 Cartridge::MBC0::read(uint16 address) {
  return inROM(address) ? readROM(address, 1) : readRAM(address, 0);
}

void Cartridge::MBC0::write(uint16 address, uint8 data) {
  if (region(address) == AtA000) writeRAM(address, 0, data);
}

uint8 Cartridge::MBC1::read(uint16 address) {
  // With upperBank 2 and romBank 3, 4000-7fff shows bank 43, and 0000-3fff shows bank 40 in mode 1
  // or bank 0 in mode 0.
  if (inROM(address)) return readROM(address, upperBank << 5 | romBank, maskedUpper() << 5);
  return ramEnable ? readRAM(address, maskedUpper()) : 0xff;
}

void Cartridge::MBC1::write(uint16 address, uint8 data) {
  switch (region(address)) {
  case At0000: ramEnable = enables(data); break;
  // The zero test sees these five bits alone. With upperBank 1, a write of 00 or 20 gives bank 21,
  // so bank 20 cannot appear at 4000-7fff.
  case At2000: romBank = nonZero(data & 0x1f); break;
  case At4000: upperBank = data & 3; break;
  case At6000: mode = data; break;
  case AtA000:
    if (ramEnable) writeRAM(address, maskedUpper(), data);
  }
}

uint8 Cartridge::MBC1M::read(uint16 address) {
  // In mode 1 the lower window follows the chosen game: romBank 25 puts bank 20 at 0000-3fff. Mode
  // 0 keeps bank 0 there.
  return inROM(address) ? readROM(address, romBank, mode ? romBank & 0x30 : 0) : readRAM(address, 0);
}

void Cartridge::MBC1M::write(uint16 address, uint8 data) {
  switch (region(address)) {
  case At0000: break;
  case At2000: setBits(romBank, 0, 3, data); break;
  case At4000: setBits(romBank, 4, 5, data); break;
  case At6000: mode = data; break;
  case AtA000: writeRAM(address, 0, data);
  }
}

uint8 Cartridge::MBC2::read(uint16 address) {
  if (inROM(address)) return readROM(address, romBank);
  if (!reachesRAM(address)) return 0xff;
  // Address bit 0 picks the nibble, and the upper four bits read as ones. If byte 1 holds 5c, a002
  // reads fc and a003 reads f5.
  return 0xf0 | cartridge.ram.read(bits(address, 1, 8)) >> 4 * bit(address, 0);
}

void Cartridge::MBC2::write(uint16 address, uint8 data) {
  if (region(address) == At0000 && !bit(address, 8)) ramEnable = enables(data);
  if (region(address) == At2000) romBank = nonZero(bit(address, 8) ? data & 0x0f : romBank);
  if (!reachesRAM(address)) return;

  // Two nibbles share a byte, so the byte is read first and its other half written back unchanged.
  uint8 pair = cartridge.ram.read(bits(address, 1, 8));
  uint shift = 4 * bit(address, 0);
  setBits(pair, shift, shift + 3, data);
  cartridge.ram.write(bits(address, 1, 8), pair);
}

uint8 Cartridge::MBC5::read(uint16 address) {
  if (inROM(address)) return readROM(address, romBank);
  return ramEnable ? readRAM(address, ramBank) : 0xff;
}

void Cartridge::MBC5::write(uint16 address, uint8 data) {
  switch (region(address)) {
  case At0000: ramEnable = enables(data); break;
  // 2000-2fff sets bank bits 0-7 and 3000-3fff sets bit 8, each leaving the other part alone. Bank
  // 0 is allowed in the upper window.
  case At2000: setByte(romBank, bit(address, 12), data); break;
  case At4000:
    if (cartridge.rumble) Emulator::platform->inputRumble(0, 0, Input::Rumble, bit(data, 3));
    ramBank = data;
    break;
  case At6000: break;
  case AtA000:
    if (ramEnable) writeRAM(address, ramBank, data);
  }
}

uint8 Cartridge::MBC6::read(uint16 address) {
  if (address < 0x4000) return cartridge.rom.read(address);
  // Address bit 13 tells 4000-5fff from 6000-7fff, each with its own 8 KiB bank. With romBank[1]
  // at 5, 6123 reads offset a123.
  if (inROM(address)) return cartridge.rom.read(romBank[bit(address, 13)] << 13 | (address & 0x1fff));
  return ramEnable ? cartridge.ram.read(ramAddress(address)) : 0xff;
}

void Cartridge::MBC6::write(uint16 address, uint8 data) {
  if ((address & 0xfc00) == 0x0000) ramEnable = enables(data);
  if ((address & 0xfc00) == 0x0400) ramBank[0] = data;
  if ((address & 0xfc00) == 0x0800) ramBank[1] = data;
  if ((address & 0xf800) == 0x2000) romBank[0] = data;
  if ((address & 0xf800) == 0x3000) romBank[1] = data;
  if (region(address) == AtA000 && ramEnable) cartridge.ram.write(ramAddress(address), data);
}

uint8 Cartridge::MBC7::read(uint16 address) {
  if (inROM(address)) return readROM(address, romBank);
  if (!reachesSensor(address)) return 0xff;
  switch (bits(address, 4, 7)) {
  case 2: return byte(x, 0);
  case 3: return byte(x, 1);
  case 4: return byte(y, 0);
  case 5: return byte(y, 1);
  case 6: return 0x00;
  default: return 0xff;
  }
}

void Cartridge::MBC7::write(uint16 address, uint8 data) {
  if (region(address) == At0000) {
    enable = enables(data);
    // Closing the first gate closes the second too, so a game must write 40 to 4000-5fff again
    // after it reopens the first.
    if (!enable) sensorEnable = 0;
  }
  if (region(address) == At2000) romBank = nonZero(data);
  if (region(address) == At4000 && enable) sensorEnable = data == 0x40;
  if (reachesSensor(address)) writeSensor(bits(address, 4, 7), data);
}

// A game erases the last reading and then latches a new one.
void Cartridge::MBC7::writeSensor(uint index, uint8 data) {
  if (index == 0 && data == 0x55) x = y = Level;
  if (index == 1 && data == 0xaa) {
    // The exclusive or moves the centre to 8000: a poll of 0 gives 8000, 5 gives 8005 and -1 gives
    // 7fff. Reads see these stored values until the next erase or latch.
    x = Emulator::platform->inputPoll(0, 0, Input::AxisX) ^ Level;
    y = Emulator::platform->inputPoll(0, 0, Input::AxisY) ^ Level;
  }
}

uint8 Cartridge::MMM01::read(uint16 address) {
  if (!mapped) return inROM(address) ? cartridge.rom.read(cartridge.rom.size() - 0x8000 + address) : 0xff;
  if (inROM(address)) return readROM(address, romBase + romBank, romBase);
  return ramEnable ? readRAM(address, ramBank) : 0xff;
}

void Cartridge::MMM01::write(uint16 address, uint8 data) {
  // The first write to 0000-1fff maps the game, whatever its data, and does not enable RAM.
  // romBase must be set before it, because 2000-3fff sets romBank from then on.
  if (!mapped) {
    if (region(address) == At0000) mapped = 1;
    if (region(address) == At2000) romBase = data;
    return;
  }
  switch (region(address)) {
  case At0000: ramEnable = enables(data); break;
  case At2000: romBank = data; break;
  case At4000: ramBank = data; break;
  case At6000: break;
  case AtA000:
    if (ramEnable) writeRAM(address, ramBank, data);
  }
}

uint8 Cartridge::HuC1::read(uint16 address) {
  return inROM(address) ? readROM(address, romBank) : readRAM(address, ramBank);
}

void Cartridge::HuC1::write(uint16 address, uint8 data) {
  switch (region(address)) {
  case At0000: ramWritable = enables(data); break;
  case At2000: romBank = nonZero(data); break;
  case At4000: ramBank = data; break;
  case At6000: mode = data; break;
  case AtA000:
    if (ramWritable) writeRAM(address, ramBank, data);
  }
}

uint8 Cartridge::HuC3::read(uint16 address) {
  if (inROM(address)) return readROM(address, romBank);
  return ramEnable ? readRAM(address, ramBank) : 0x01;
}

void Cartridge::HuC3::write(uint16 address, uint8 data) {
  switch (region(address)) {
  case At0000: ramEnable = enables(data); break;
  // Zero is kept, so bank 0 can appear in both windows, unlike on HuC1.
  case At2000: romBank = data; break;
  case At4000: ramBank = data; break;
  case At6000: break;
  case AtA000:
    if (ramEnable) writeRAM(address, ramBank, data);
  }
}

}  // namespace GameBoy
