// SA-1: a second 65816 on the cartridge, at 10.74 MHz, with a ROM bank switcher, 2 KiB of fast I-RAM, the
// battery-backed BW-RAM, a timer, an arithmetic unit, a bit-stream reader, and a DMA unit that can also turn
// bitmaps into the S-PPU's characters.
//
// Both processors reach the memories and the registers. Whichever is ahead waits for the other before it
// touches RAM or a register; otherwise the SA-1 runs on for up to 256 bus cycles by itself.
// Unlike the real chip, ours never loses a cycle to the S-CPU on a shared memory, does its DMA in no time,
// and does not enforce its write-protection registers.
#pragma once

#include <array>

#include "kesl/maybe.hpp"
#include "processor/wdc65816/wdc65816.hpp"
#include "sfc/memory/memory.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct SA1 final : Processor::WDC65816, Thread {
  void power();
  void unload();
  void serialize(serializer&);

  void idle() override;
  uint8 read(uint24 address) override;
  void write(uint24 address, uint8 data) override;
  void lastCycle() override;
  bool interruptPending() const override { return interruptDue; }
  void interrupt() override;
  bool synchronizing() override { return scheduler.safePointWanted(); }

  // The registers, which are the same from both sides.
  uint8 readIO(uint24 address, uint8 data);
  void writeIO(uint24 address, uint8 data);

  // The ROM: below $400000 an offset into the 32 KiB banks laid end to end, else an address in $c0-$ff.
  uint8 mmcromRead(uint24 address, uint8 data);
  void mmcromWrite(uint24, uint8) {}
  uint8* mmcromPage(uint24 address);

  // The S-CPU's way to BW-RAM: an offset into its 8 KiB window, or an address in $40-$4f.
  uint8 mmcbwramRead(uint24 address, uint8 data);
  void mmcbwramWrite(uint24 address, uint8 data);

  MappedRAM rom;
  MappedRAM iram;
  MappedRAM bwram;

  // The two RAMs as the S-CPU sees them.
  struct CPUIRAM final : Memory {
    uint size() const override;
    uint8 read(uint24 address, uint8 data) override;
    void write(uint24 address, uint8 data) override;
  } cpuiram;

  struct CPUBWRAM final : Memory {
    uint size() const override;
    uint8 read(uint24 address, uint8 data) override;
    void write(uint24 address, uint8 data) override;

    bool converting = false;  // type 1 character conversion answers in the memory's place
  } cpubwram;

private:
  static constexpr uint ClocksPerTick = 2;
  static constexpr uint IRAMMask = 0x7ff;

  // The parts of the SA-1's own address space.
  enum class Area { Open, Registers, LoROM, HiROM, IRAM, BWRAMWindow, BWRAM, Bitmap };

  // One cause of an interrupt, for either processor. It is the clear latch, not the flag, that holds the
  // interrupt off, so enabling a source that has never been cleared interrupts at once.
  struct Source {
    // These two tell whether they have let an interrupt through.
    bool raise();
    bool setEnable(bool level);
    void setClear(bool level);

    bool enable = false;
    bool clear = false;
    bool flag = false;
  };

  // A pixel of the bitmap view: a field of one BW-RAM byte.
  struct Pixel {
    uint offset;
    uint low;
    uint high;
  };

  // sa1.cpp
  static void Enter();
  void main();
  bool runInstructions();
  template <typename MWord, typename XWord>
  bool runInstructions();
  void tick();
  void countTick();
  void countDeferred();
  void endQuiet();
  void timerEvent();
  uint quietTicks() const;
  void skipTicks(uint count);
  void idleCycle();
  uint8 readCycle(uint24 address);
  Area access(uint24 address);
  void latchInterrupt(Source&, uint16 vector);
  void synchronizeCPU();
  void synchronizeSA1();
  void giveWay();

  // memory.cpp
  static Area decodeArea(uint24 address);
  static uint24 loromOffset(uint24 address) {
    return (address >> 2 & 0x200000) | (address >> 1 & 0x1f8000) | (address & 0x7fff);
  }
  uint8 busRead(Area, uint24 address, uint8 data);
  void busWrite(Area, uint24 address, uint8 data);
  uint8 vbrRead(uint24 address);
  uint8 iramRead(uint address, uint8 data) { return iram.readMirrored(address & IRAMMask, data); }
  void iramWrite(uint address, uint8 data) { iram.writeMirrored(address & IRAMMask, data); }
  maybe<uint24> cpuBWRAMOffset(uint24 address) const;
  uint24 windowOffset(uint24 address) const;
  bool replacesVectors() const { return toCPU.useSIV || toCPU.useSNV; }
  uint romOffset(uint24 address) const;
  void mapROM();
  uint8* romPiece(uint start, uint size);
  uint8 mmcSA1Read(uint24 address, uint8 data);
  void mmcSA1Write(uint24 address, uint8 data);
  Pixel locatePixel(uint24 offset) const;
  uint8 bitmapRead(uint24 offset, uint8 data);
  void bitmapWrite(uint24 offset, uint8 data);

  // io.cpp
  void writeInterrupts(uint16 port, uint8 data);
  void writeTimer(uint16 port, uint8 data);
  void writeMapping(uint16 port, uint8 data);
  void writeDMA(uint16 port, uint8 data);
  void writeBRF(uint index, uint8 data);
  void writeArithmetic(uint16 port, uint8 data);
  void writeBitReader(uint16 port, uint8 data);
  uint16 peekBits();

  // dma.cpp
  void dmaNormal();
  uint8 dmaRead(uint24 address);
  void dmaWrite(uint24 address, uint8 data);
  void dmaCC1();
  uint8 dmaCC1Read(uint24 offset, uint8 data);
  void convertCharacter(uint number);
  void dmaCC2();
  void storeRow(uint character, uint row, const uint8* pixels);

  uint8 tickCounter = 0;
  // Of the counted ticks' successors, how many will do nothing but count, and how many of those are still to
  // come. The ones between have passed but are not yet counted. The second is -1 only on its way to counting.
  uint quiet = 0;
  int slack = 0;
  // The clock once they have passed, or later: it is only ever compared with the S-CPU's.
  static constexpr uint128 NoQuietEnd = ~uint128(0);
  uint128 quietEnd = NoQuietEnd;
  bool interruptDue = false;
  bool leave = false;  // the run of instructions in `main` is to end after the current one

  // Where each 32 KiB of the LoROM offsets lies in the ROM now; null where a read must take the long way.
  std::array<const uint8*, 128> loromPieces{};
  // The same for the SA-1's own address space, a 4 KiB page at a time, found before the area is decoded.
  static constexpr uint PageSize = 0x1000;
  std::array<const uint8*, 0x1000000 / PageSize> romPages{};

  // What the S-CPU asks of the SA-1.
  struct ToSA1 {
    bool irqLine = false;  // CCNT
    bool wait = false;
    bool reset = true;
    bool nmiLine = false;
    uint4 message;
    uint16 crv = 0;  // the handlers' addresses, in place of vectors in ROM
    uint16 cnv = 0;
    uint16 civ = 0;
    Source irq, timer, dma, nmi;  // CIE, CIC and CFR
  } toSA1;

  // What the SA-1 asks of the S-CPU.
  struct ToCPU {
    bool irqLine = false;  // SCNT
    bool useSIV = false;
    bool useSNV = false;
    uint4 message;
    uint16 snv = 0;  // shown in place of the ROM's native-mode vectors
    uint16 siv = 0;
    Source irq, conversion;  // SIE, SIC and SFR
  } toCPU;

  // Counts like the beam, but by itself, or else straight through 18 bits of dots.
  struct Timer {
    void carry();
    bool matches() const;
    void plan();
    uint lineClocks() const { return linear ? 2048 : 1364; }

    bool linear = false;  // TMC
    bool vEnable = false;
    bool hEnable = false;
    uint16 hcnt = 0;  // in dots
    uint16 vcnt = 0;
    uint16 lines = 0;
    uint16 hcounter = 0;  // in clocks, four to a dot
    uint16 vcounter = 0;
    uint16 hcr = 0;
    uint16 vcr = 0;
    uint16 nextEvent = 0;  // below this count there is neither a carry nor a match; 0 when not known
  } timer;

  struct Mapping {
    // CXB to FXB: the megabyte of ROM behind each quarter of the ROM area.
    struct Quarter {
      void serialize(serializer&);
      bool operator==(const Quarter&) const = default;

      bool switchesLoROM = false;  // otherwise only banks $c0-$ff follow
      uint bank = 0;
    };

    std::array<Quarter, 4> quarters{{{false, 0}, {false, 1}, {false, 2}, {false, 3}}};
    uint5 cpuBlock;           // BMAPS
    bool bitmapView = false;  // BMAP
    uint7 sa1Block;
    bool twoBitPixels = false;  // BBF
    bool sbwe = false;
    bool cbwe = false;
    uint4 bwpa = 0x0f;
    uint8 siwp = 0;
    uint8 ciwp = 0;
  } mapping;

  struct DMA {
    enum Device : uint { FromROM, FromBWRAM, FromIRAM };

    void setFormat(uint newSize, uint newDepth);
    uint planes() const { return 8 >> depth; }
    uint characterBytes() const { return 8 * planes(); }

    bool enable = false;  // DCNT
    bool priority = false;
    bool convert = false;
    bool type1 = false;
    bool toBWRAM = false;
    uint2 source;
    bool end = false;  // CDMA
    uint8 size = 0;    // the bitmap is 1 << size characters wide
    uint8 depth = 0;   // 8, 4 or 2 bits a pixel
    uint24 sda;
    uint24 dda;
    uint16 dtc = 0;
    std::array<uint8, 16> brf{};
    uint line = 0;  // type 2: the next of the sixteen rows of two characters
  } dma;

  struct Arithmetic {
    void run();

    bool cumulative = false;  // MCNT
    bool divide = false;
    uint16 ma = 0;
    uint16 mb = 0;
    uint64 mr = 0;
    bool overflow = false;
  } arithmetic;

  // Reads fields of 1 to 16 bits from a stream in memory, lowest bit first.
  struct BitReader {
    void advance();

    bool automatic = false;  // VBD: reading advances, in place of writing the count
    uint8 count = 16;
    uint24 vda;
    uint3 offset;
  } bitReader;
};

extern SA1 sa1;

}  // namespace SuperFamicom
