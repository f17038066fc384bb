// The Game Boy's picture unit: 154 lines of 456 clocks, 144 of them drawn pixel by pixel from a background,
// a window and up to ten objects. It also runs the OAM DMA. In a Super Game Boy the pixels go to the ICD2.
// The transfer of a line takes longer for the fine scroll, the window and each object, and the horizontal
// blank is shorter by as much. Unlike the chip, it spends that extra time before the first pixel rather than
// where each fetch falls.
// Its OAM DMA moves a byte a machine cycle from the external or the video bus, after a cycle to start.
// Meanwhile the monochrome models' processor finds that bus taken; the Game Boy Color's keeps the whole bus.
// It runs behind the processor and catches up in spans: at its own events, and before a write that it may
// see.
#pragma once

#include <array>
#include <optional>

#include "gb/memory/memory.hpp"

namespace GameBoy {

struct PPU final : Thread, MMIO {
  static constexpr uint Width = 160, Height = 144;
  static constexpr uint ClocksPerLine = 456, LinesPerFrame = 154;
  static constexpr uint ClocksPerFrame = ClocksPerLine * LinesPerFrame;

  static void Enter();
  void main();
  void power();
  void refresh();
  void serialize(serializer& s);
  void serializeAppendix(serializer& s);
  // Where in its line or blank frame the unit stands, and the object rows fetched for the line.
  void serializeSupplement(serializer& s);

  uint8 readIO(uint16 address) override;
  void writeIO(uint16 address, uint8 data) override;

  uint8 line() const { return status.ly; }
  // LY, which returns to 0 early in the last line.
  uint8 shownLine() const {
    return status.ly == LinesPerFrame - 1 && status.lineClock >= WrapClocks ? 0 : status.ly;
  }

  static bool inVRAM(uint16 address) { return address >= 0x8000 && address <= 0x9fff; }
  static bool inOAM(uint16 address) { return address >= 0xfe00 && address <= 0xfe9f; }
  static bool inObjectPage(uint16 address) { return address >> 8 == 0xfe; }

  // In the search for objects the monochrome chips read OAM a row of eight bytes at each machine cycle. An
  // address in FE00-FEFF that the processor puts on the bus meanwhile spoils the row, in a way that depends
  // on whether it reads, writes or counts with the incrementer (which spoils as a write does).
  enum class Corruption : uint { Read, ReadIncrement, Write };
  void corruptOAM(Corruption kind);

  // The time at which it may next change its mode or its line, raise an interrupt or read a register.
  uint128 nextEvent() const;

  // Whether it may read this byte of memory before that time.
  bool mayRead(uint16 address) const {
    return status.dmaActive || (inVRAM(address) && status.mode == PixelTransfer);
  }

  bool dmaReadsRegisters() const;
  bool dmaRunning() const { return status.dmaActive; }
  // What the processor finds at an address on the bus that the DMA holds in the machine cycle that has just
  // ended, once the picture unit has caught up: the DMA's byte, where otherwise it would read. A write
  // there is lost.
  std::optional<uint8> dmaConflict(uint16 address) const;

private:
  enum Mode : uint { HorizontalBlank, VerticalBlank, OAMSearch, PixelTransfer };
  static constexpr uint SearchClocks = 80, TransferClocks = 172;
  // LY shows 153 for one machine cycle. The processor first sees a line at the end of the cycle in which it
  // begins, so the number lasts for two.
  static constexpr uint WrapClocks = 8;
  static constexpr uint ObjectsPerLine = 10;
  static constexpr uint VRAMBankSize = 0x2000, OAMSize = 160;

  struct Pixel {
    void serialize(serializer& s) { s(color, index, priority); }

    uint16 color = 0;
    uint8 index = 0;
    bool priority = false;
  };

  // The pixel for each colour index.
  using Palette = std::array<Pixel, 4>;

  // Four shades, by colour index.
  struct Shades {
    Palette pixels(bool priority) const {
      Palette result;
      for (uint8 index = 0; index < 4; index++) result[index] = {shade[index], index, priority};
      return result;
    }

    uint8 read() const { return shade[0] | shade[1] << 2 | shade[2] << 4 | shade[3] << 6; }
    void write(uint8 data) {
      for (uint index = 0; index < 4; index++) shade[index] = data >> 2 * index;
    }

    uint2 shade[4];
  };

  // The Game Boy Color's eight palettes of four colours, behind an index and a data register.
  struct Palettes {
    Palette pixels(uint palette, bool priority) const {
      Palette result;
      for (uint8 entry = 0; entry < 4; entry++)
        result[entry] = {uint15(readLittle(data + palette * 8 + entry * 2, 2)), entry, priority};
      return result;
    }

    uint8 readIndex() const { return increment << 7 | index; }
    void writeIndex(uint8 value) {
      increment = bit(value, 7);
      index = value;
    }

    uint8 read() const { return data[index]; }
    void write(uint8 value) {
      data[index] = value;
      index += increment;
    }

    uint8 data[64] = {};
    bool increment = false;
    uint6 index;
  };

  // The pixels of a line from `begin` up to, but without, `end`.
  struct Span {
    uint begin, end;
  };

  // One row of a tile: bit plane 0 in the low byte of `data`, plane 1 in the high, leftmost pixel in bit 7.
  struct TileRow {
    uint index(uint x) const { return bit(data, 7 - x) | bit(data, 15 - x) << 1; }
    void serialize(serializer& s) { s(attributes, data); }

    uint32 attributes = 0;
    uint32 data = 0;
  };

  struct Object : TileRow {
    void serialize(serializer& s) { s(x, y, tile, attributes); }

    uint32 x = 0;  // wraps when the object starts left of the screen
    uint32 y = 0;  // the row within the object
    uint32 tile = 0;
  };

  // The parts of a line, and the blank frame of a display that is off.
  enum class Phase : uint8 {
    LineStart,
    Blank,
    Search,
    Transfer,
    Pixels,
    HorizontalBlank,
    VerticalWrap,
    VerticalBlank
  };

  void boundDrawing();
  bool advance();
  bool begin(Phase next, uint clocks);
  void beginBlankFrame();
  void beginLine(bool first);
  void endLine();
  uint transferClocks() const;
  uint objectClocks() const;
  void stat();
  bool statSources() const;
  bool coincidence() const;
  uint clocksPerDMACycle() const;
  void startDMA(uint8 bank);
  void runDMA(uint clocks);
  void moveDMA(uint16 source);
  std::optional<uint16> dmaSource() const;
  uint16 dmaAddress(uint16 source) const;

  // io.cpp
  uint vramAddress(uint16 address) const { return status.vramBank * VRAMBankSize + (address & 0x1fff); }
  bool oamBusy() const { return status.dmaActive && (status.dmaClock > 7 || status.dmaHold); }
  bool vramClosed() const { return status.displayEnable && status.mode == PixelTransfer; }
  bool oamClosed() const { return oamBusy() || (status.displayEnable && status.mode >= OAMSearch); }
  uint8 readLCDC() const;
  void writeLCDC(uint8 data);
  uint8 readSTAT() const;
  void writeSTAT(uint8 data);

  // render.cpp
  void scanlineDMG();
  void scanlineCGB();
  void runDMG(Span span);
  void runCGB(Span span);
  void searchObjects();
  void runLayers(Span span, bool backgroundEnable);
  void runBackground(Span span);
  void runWindow(Span span);
  void runTiles(Span span, TileRow& latch, bool mapSelect, uint8 x, uint y);
  void runObjects(Span span);
  Palette tilePalette(uint attributes) const;
  Palette objectPalette(uint attributes) const;
  TileRow readTile(bool mapSelect, uint x, uint y) const;
  uint16 readRow(uint address, uint attributes) const;

  uint8 vram[2 * VRAMBankSize] = {};
  uint8 oam[OAMSize] = {};
  Shades bgp, obp[2];
  Palettes backgroundPalettes, objectPalettes;

  struct Status {
    bool statLine = false;
    uint32 lineClock = 0;

    // LCDC, from bit 7 down.
    bool displayEnable = false, windowMapSelect = false, windowEnable = false, tileDataSelect = false;
    bool backgroundMapSelect = false, objectSize = false, objectEnable = false, backgroundEnable = false;

    // STAT, from bit 6 down.
    bool interruptLYC = false, interruptOAM = false, interruptVblank = false, interruptHblank = false;
    uint2 mode;

    uint8 scy = 0, scx = 0, ly = 0, lyc = 0, wy = 0, wx = 0;
    uint1 vramBank;

    bool dmaActive = false;
    uint32 dmaClock = 0;
    uint8 dmaBank = 0;
    // A transfer that is started again keeps the bus for one more cycle, and moves this byte in it.
    bool dmaHold = false;
    uint16 dmaHoldSource = 0;
  } status;

  // The line being drawn.
  struct Drawing {
    Pixel backgroundLayer[Width], objectLayer[Width];
    Pixel backgroundPixel, objectPixel;  // the last of each
    Object objects[ObjectsPerLine];
    uint32 objectCount = 0;
    TileRow background, window;
  } drawing;

  Phase phase = Phase::LineStart;
  uint32 clocksLeft = 0;  // of the part in progress
  uint32 transfer = 0;    // the clocks of this line's pixel transfer

  uint32 screen[Width * Height] = {};
};

extern PPU ppu;

}  // namespace GameBoy
