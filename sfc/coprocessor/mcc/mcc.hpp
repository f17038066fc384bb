// MCC: the memory controller of the BS-X cartridge. Bit 7 of its sixteen registers, at 00-0F:5000, decides
// where the S-CPU sees the ROM, the PSRAM and the BS Memory pack. The program that changes the map runs from
// it, so the changes wait for a commit and then act together.
#pragma once

#include <array>

#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct MCC {
  void power();
  void unload();
  void serialize(serializer& s) { s(psram); }
  void serializeAppendix(serializer& s) { s(r, w); }

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);
  uint8 mcuRead(uint24 address, uint8 data) { return mcuAccess(false, address, data); }
  void mcuWrite(uint24 address, uint8 data) { mcuAccess(true, address, data); }

  MappedRAM rom;
  MappedRAM psram;

private:
  enum Register : uint {
    PsramForPack = 0x1,
    LinearPack = 0x2,
    PsramAt60 = 0x3,
    NoPsramAt40 = 0x5,
    NoPsramAt50 = 0x6,
    RomAt00 = 0x7,
    RomAt80 = 0x8,
    Commit = 0xe,
  };

  void commit();
  uint8 mcuAccess(bool write, uint24 address, uint8 data);
  static uint8 memoryAccess(bool write, Memory&, uint24 address, uint8 data);

  std::array<uint8, 16> r{};  // as written
  std::array<bool, 16> w{};   // as committed
};

extern MCC mcc;

}  // namespace SuperFamicom
