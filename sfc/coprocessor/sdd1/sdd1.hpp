// S-DD1: a memory controller that shows any four 1 MiB banks of its ROM at C0-FF, and decompresses graphics
// while DMA reads them. It listens to the S-CPU's DMA registers to know each channel's source and count; a
// read of an armed channel's source is answered by the decompressor in place of the ROM.
// It keeps up with DMA, so it needs no thread.
#pragma once

#include <array>

#include "sfc/coprocessor/sdd1/decompressor.hpp"
#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct SDD1 {
  void power();
  void unload();
  void serialize(serializer&);
  void serializeAppendix(serializer& s) { s(decompressor); }

  uint8 read(uint24 address, uint8 data);
  void write(uint24 address, uint8 data);
  uint8 mcuromRead(uint24 address, uint8 data);
  void mcuromWrite(uint24, uint8) {}
  uint8 mcuramRead(uint24 address, uint8 data);
  void mcuramWrite(uint24 address, uint8 data);

  // The ROM as the bank registers show it.
  uint8 mmcRead(uint address, uint8 data = 0);

  MappedRAM rom;
  MappedRAM ram;

private:
  using Decompressor = SDD1Decompressor;

  struct Channel {
    void serialize(serializer& s) { s(addr, size); }

    uint24 addr;
    uint16 size = 0;
  };

  uint8 dmaRead(uint24 address, uint8 data);
  void dmaWrite(uint24 address, uint8 data);
  uint8 loromRead(uint24 address, uint8 data);
  uint8 decompress(uint channel);

  uint8 r4800 = 0;  // the channels that are watched
  uint8 r4801 = 0;  // the channels that are armed, each for one transfer

  // The banks at C0, D0, E0 and F0. Bit 7 of the second folds 20-3F onto 00-1F; of the fourth, A0-BF.
  uint8 r4804 = 0;
  uint8 r4805 = 0;
  uint8 r4806 = 0;
  uint8 r4807 = 0;

  std::array<Channel, 8> dma;
  bool dmaReady = false;  // the decompressor has been started for this transfer
  Decompressor decompressor;
};

extern SDD1 sdd1;

}  // namespace SuperFamicom
