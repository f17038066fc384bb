// SPC7110: a memory controller for a program ROM, up to 8 MiB of data ROM in 1 MiB banks and a battery RAM,
// with three units behind its registers: the decompression unit (DCU), which turns streams in the data ROM
// into tiles; a data port that steps through the data ROM; and a multiplier and divider.
// Its thread gives the start of a decompression and the arithmetic their delays.
#pragma once

#include <array>

#include "sfc/coprocessor/spc7110/decompressor.hpp"
#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct SPC7110 final : Thread {
  void power();
  void unload();
  void serialize(serializer&);
  void serializeAppendix(serializer& s) { Thread::serialize(s); }

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);
  uint8 mcuromRead(uint24 address, uint8 data);
  void mcuromWrite(uint24, uint8) {}
  uint8 mcuramRead(uint24 address, uint8 data);
  void mcuramWrite(uint24 address, uint8 data);

  uint8 dataromRead(uint address, uint8 data = 0);

  MappedRAM prom;
  MappedRAM drom;
  MappedRAM ram;

private:
  static constexpr uint Frequency = 21'477'272;

  // spc7110.cpp
  static void Enter();
  void main();
  void addClocks(uint clocks);

  // dcu.cpp
  void dcuLoadAddress();
  void dcuBeginTransfer();
  uint8 dcuRead();
  void dcuFillTile();
  void dcuSkip(uint rows);

  // data-port.cpp
  enum class Trigger : uint { None, Write4814, Write4815, Read481a };
  uint dataOffset() const { return r4813 << 16 | r4812 << 8 | r4811; }
  uint16 dataAdjust() const { return r4815 << 8 | r4814; }
  uint16 dataStride() const { return r4817 << 8 | r4816; }
  int extendedAdjust() const;
  void setDataOffset(uint offset);
  void setDataAdjust(uint adjust);
  void dataPortRead();
  void dataPortIncrement4810();
  void dataPortAdjust(Trigger);

  // alu.cpp
  void aluMultiply();
  void aluDivide();
  void aluFinish(uint32 result);

  // The decompression unit.
  uint8 r4801 = 0, r4802 = 0;  // the table of streams
  uint7 r4803;
  uint8 r4804 = 0;             // an entry of it
  uint8 r4805 = 0, r4806 = 0;  // rows to skip at the start
  uint8 r4807 = 0;             // rows from one row of a tile to the next
  uint8 r4809 = 0, r480a = 0;  // counts bytes down, for the program's own use
  uint2 r480b;                 // bit 0: use r4807; bit 1: use r4805 and r4806
  uint8 r480c = 0;             // bit 7: ready
  bool dcuPending = false;
  uint2 dcuMode;
  uint23 dcuAddress;
  uint32 dcuOffset = 0;
  std::array<uint8, 32> dcuTile{};
  Decompressor decompressor;

  // The data port.
  uint8 r4810 = 0;             // the byte fetched ahead
  uint8 r4811 = 0, r4812 = 0;  // offset
  uint7 r4813;
  uint8 r4814 = 0, r4815 = 0;  // adjust
  uint8 r4816 = 0, r4817 = 0;  // stride
  uint7 r4818;                 // mode
  uint8 r481a = 0;

  // The multiplier and divider.
  uint8 r4820 = 0, r4821 = 0, r4822 = 0, r4823 = 0;  // dividend; its lower half is the multiplicand
  uint8 r4824 = 0, r4825 = 0;                        // multiplier
  uint8 r4826 = 0, r4827 = 0;                        // divisor
  uint8 r4828 = 0, r4829 = 0, r482a = 0, r482b = 0;  // product or quotient
  uint8 r482c = 0, r482d = 0;                        // remainder
  uint1 r482e;                                       // signed
  uint8 r482f = 0;                                   // bit 7: busy; bit 0: has multiplied
  bool mulPending = false;
  bool divPending = false;

  // The memory controller.
  uint8 r4830 = 0;            // bit 7: RAM enable; bits 0-2: the bank at C0 of a board without program ROM
  uint3 r4831, r4832, r4833;  // the banks at D0, E0 and F0
  uint3 r4834;                // bits 0-1: size of the data ROM; bit 2: D0 shows program ROM
};

extern SPC7110 spc7110;

}  // namespace SuperFamicom
