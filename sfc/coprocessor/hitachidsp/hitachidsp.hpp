// Cx4: an HG51B that runs programs from the game's ROM, with a DMA unit and the board's address decoding.
// The S-CPU starts it by writing a program counter, and must then stay out of the ROM until it halts; for
// interrupts meanwhile, the chip supplies vectors of its own.
// An instruction takes one clock and a DMA byte two. The S-CPU's accesses do not wait for the chip to catch
// up, so it sees the chip's progress once a scanline.
#pragma once

#include <array>

#include "kesl/vector.hpp"
#include "processor/hg51b/hg51b.hpp"
#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct HitachiDSP final : Processor::HG51B, Thread {
  void power();
  void unload();
  void serialize(serializer&);
  void serializeAppendix(serializer& s) { s(ram); }
  void serializeProgress(serializer& s) { s(io.dmaMoved); }

  // The data ROM; empty if the cartridge has no such chip.
  vector<uint8> firmware() const;

  // The HG51B's bus.
  uint8 read(uint24 address) override;
  void write(uint24 address, uint8 data) override;

  // The S-CPU's side.
  uint8 dspRead(uint24 address, uint8 data);
  void dspWrite(uint24 address, uint8 data);
  uint8 dramRead(uint24 address, uint8 data);
  void dramWrite(uint24 address, uint8 data);
  uint8 romRead(uint24 address, uint8 data);
  void romWrite(uint24, uint8) {}
  uint8 ramRead(uint24 address, uint8) { return ram.readMirrored(address, 0); }
  void ramWrite(uint24 address, uint8 data) { ram.writeMirrored(address, data); }

  MappedRAM rom;
  MappedRAM ram;
  uint Frequency = 0;

private:
  static constexpr uint PageSize = 512;  // bytes of program

  static void Enter();
  void main();
  uint runPage(uint clocks);
  const uint8* pageInROM(uint24 address);
  void dma();
  void step(uint clocks);
  void start();

  struct IO {
    void serialize(serializer&);

    bool dmaRequest = false;
    uint24 dmaSource;
    uint24 dmaLength;
    uint24 dmaTarget;
    uint24 dmaMoved = 0;  // of a DMA in progress
    uint24 programOffset;
    uint15 pageNumber;
    uint8 programCounter = 0;

    // These only read back.
    uint1 cachePage;
    uint2 r7f4c;
    uint8 waitStates = 0x33;
    uint1 r7f51 = 0;
    uint1 r7f52 = 1;
  } io;

  std::array<uint8, 32> vectors{};  // in place of FFE0-FFFF; they outlast a reset
};

extern HitachiDSP hitachidsp;

}  // namespace SuperFamicom
