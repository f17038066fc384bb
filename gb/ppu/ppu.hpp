// The Game Boy's picture unit: 154 lines of 456 clocks, 144 of them drawn pixel by pixel from a background,
// a window and up to ten objects. It also runs the OAM DMA. In a Super Game Boy the pixels go to the ICD2.
// Unlike the chip's, its modes have fixed lengths (92, 160 and 204 clocks), it never locks the processor out
// of video RAM, and a display that is switched on waits for the blank frame in progress to end.
#pragma once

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

  uint8 readIO(uint16 address) override;
  void writeIO(uint16 address, uint8 data) override;

  uint8 line() const { return status.ly; }

private:
  enum Mode : uint { HorizontalBlank, VerticalBlank, OAMSearch, PixelTransfer };
  static constexpr uint SearchClocks = 92;
  static constexpr uint ObjectsPerLine = 10;
  static constexpr uint VRAMBankSize = 0x2000, OAMSize = 160;

  // Four shades, by colour index.
  struct Shades {
    uint8 read() const { return shade[0] | shade[1] << 2 | shade[2] << 4 | shade[3] << 6; }
    void write(uint8 data) {
      for (uint index = 0; index < 4; index++) shade[index] = data >> 2 * index;
    }

    uint2 shade[4];
  };

  // The Game Boy Color's eight palettes of four colours, behind an index and a data register.
  struct Palettes {
    uint16 color(uint palette, uint colorIndex) const {
      return readLittle(data + palette * 8 + colorIndex * 2, 2) & 0x7fff;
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

  struct Pixel {
    void serialize(serializer& s) { s(color, index, priority); }

    uint16 color = 0;
    uint8 index = 0;
    bool priority = false;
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

  void blankFrame();
  void visibleLine();
  void step(uint clocks);
  void stat();
  bool coincidence() const;
  void stepDMA();

  // io.cpp
  uint vramAddress(uint16 address) const { return status.vramBank * VRAMBankSize + (address & 0x1fff); }
  bool oamBusy() const { return status.dmaActive && status.dmaClock > 7; }
  uint8 readLCDC() const;
  void writeLCDC(uint8 data);
  uint8 readSTAT() const;
  void writeSTAT(uint8 data);

  // render.cpp
  void scanlineDMG();
  void scanlineCGB();
  void runDMG();
  void runCGB();
  void searchObjects();
  void runLayers(bool backgroundEnable);
  void runBackground();
  void runWindow();
  void runTiles(TileRow& latch, bool mapSelect, uint x, uint y);
  void runObjects();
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
  } status;

  // The line being drawn.
  struct Drawing {
    Pixel backgroundPixel, objectPixel;
    Object objects[ObjectsPerLine];
    uint32 objectCount = 0;
    uint32 x = 0;
    TileRow background, window;
  } drawing;

  uint32 screen[Width * Height] = {};
};

extern PPU ppu;

}  // namespace GameBoy
