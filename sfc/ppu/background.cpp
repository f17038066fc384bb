// The tile layers. Each fetches a row of a tile every eight pixels and shifts it out a pixel at a time.
#include <algorithm>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

constexpr uint32 mirrorEachByte(uint32 planes) {
  planes = (planes >> 4 & 0x0f0f0f0f) | (planes << 4 & 0xf0f0f0f0);
  planes = (planes >> 2 & 0x33333333) | (planes << 2 & 0xcccccccc);
  return (planes >> 1 & 0x55555555) | (planes << 1 & 0xaaaaaaaa);
}

}  // namespace

void PPU::Background::begin() {
  x = -LeadInDots;
  y = ppu.vcounter();
  tileCounter = (7 - io.hoffset % 8) << ppu.hires();
  data = {};

  // Rows of mosaic blocks are counted from the first visible line, whether or not the layer uses them.
  uint blockSize = Mosaic::size + 1;
  if (y == 1 || --mosaic.vcounter == 0) {
    mosaic.vcounter = blockSize;
    mosaic.voffset = y == 1 ? 1 : mosaic.voffset + blockSize;
    scroll = io;
  }
  mosaic.hcounter = blockSize;
  mosaic.hoffset = 0;

  if (io.format == Format::Mode7) {
    beginMode7();
  } else if (blockSize == 1) {
    scroll = io;
  }
}

// Half a dot. In hires each half yields a pixel, first for the sub screen and then for the main screen;
// otherwise the second half yields one for both.
void PPU::Background::run(bool firstHalf) {
  bool hires = ppu.hires();
  if (firstHalf) {
    output.above.priority = output.below.priority = 0;
    if (!hires) return;
  }

  if (tileCounter-- == 0) getTile();
  if (io.format == Format::Mode7) return runMode7();

  uint color = getTileColor();
  Pixel pixel = applyMosaic({priority, uint8(color ? paletteIndex + color : 0), tile}, firstHalf || !hires);
  if (!firstHalf) x++;
  if (pixel.palette == 0) return;

  if (io.aboveEnable && !firstHalf) output.above = pixel;
  if (io.belowEnable && (firstHalf || !hires)) output.below = pixel;
}

// Blocks are measured in dots, so in hires even the smallest one is two pixels wide.
PPU::Background::Pixel PPU::Background::applyMosaic(Pixel pixel, bool newDot) {
  if (x == 0 || (newDot && --mosaic.hcounter == 0)) {
    mosaic.hcounter = Mosaic::size + 1;
    mosaic.pixel = pixel;
  }
  return mosaic.enable ? mosaic.pixel : pixel;
}

// A tile has 2 << depth planes.
uint PPU::Background::depth() const { return std::min(uint(io.format), uint(Format::Bpp8)); }

// The map entry at a pixel position. A map is one, two or four screens of 32 by 32 entries.
uint16 PPU::Background::getTile(uint hpos, uint vpos) const {
  uint column = hpos >> (ppu.hires() ? 4 : 3 + io.tileSize);
  uint row = vpos >> (3 + io.tileSize);
  bool wide = bit(io.mapSize, 0);
  bool tall = bit(io.mapSize, 1);

  uint offset = row % 32 * 32 + column % 32;
  if (wide && bit(column, 5)) offset += 0x400;
  if (tall && bit(row, 5)) offset += 0x400 << wide;
  return ppu.vram[io.mapBase + offset];
}

void PPU::Background::getTile() {
  bool hires = ppu.hires();
  uint hoffset = activeScroll().hoffset << hires;
  uint column = uint(x) << hires;
  uint line = mosaic.enable ? mosaic.voffset : y;
  if (hires && ppu.io.interlace) line = 2 * line + (ppu.field() && !mosaic.enable);

  uint hpos = hoffset + column;
  uint vpos = activeScroll().voffset + line;
  uint mode = ppu.io.bgMode;
  if (mode == 2 || mode == 4 || mode == 6) applyOffsetPerTile(uint16(hoffset % 8 + column), line, hpos, vpos);

  tile = getTile(hpos, vpos);
  bool hflip = bit(tile, 14);
  bool vflip = bit(tile, 15);
  priority = io.priority[bit(tile, 13)];
  paletteNumber = bits(tile, 10, 12);
  paletteIndex = (mode == 0 ? id * 32 : 0) + (paletteNumber << (2 << depth()));

  // A large tile is made of neighbours on a sheet sixteen tiles wide.
  if ((hires || io.tileSize) && bit(hpos, 3) != hflip) tile += 1;
  if (io.tileSize && bit(vpos, 3) != vflip) tile += 16;

  getPlanes(vflip ? 7 - vpos % 8 : vpos % 8);
  if (hflip) data = {mirrorEachByte(data[0]), mirrorEachByte(data[1])};
}

// Background 3's map holds a scroll value for every column of tiles but the first: one row of horizontal
// values above one of vertical values, or in mode 4 a single row whose entries say which they are.
void PPU::Background::applyOffsetPerTile(uint column, uint line, uint& hpos, uint& vpos) const {
  if (column < 8) return;

  const Scroll& origin = ppu.bg3.activeScroll();
  auto entry = [&](uint row) {
    return ppu.bg3.getTile((origin.hoffset & ~7) + column - 8, origin.voffset + 8 * row);
  };

  uint16 horizontal = entry(0);
  uint16 vertical = 0;
  if (ppu.io.bgMode != 4) {
    vertical = entry(1);
  } else if (bit(horizontal, 15)) {
    std::swap(horizontal, vertical);
  }

  uint validBit = id == 0 ? 13 : 14;
  if (bit(horizontal, validBit)) hpos = (horizontal & ~7) + column;
  if (bit(vertical, validBit)) vpos = vertical + line;
}

// A word holds one row of two planes, and a tile's pairs of planes lie eight words apart.
void PPU::Background::getPlanes(uint row) {
  uint shift = 3 + depth();
  uint address = (((io.tileBase >> shift) + bits(tile, 0, 9)) << shift) + row;
  auto planes = [&](uint pair) -> uint32 { return ppu.vram[address + 8 * pair]; };

  switch (io.format) {
  case Format::Bpp2: setBits(data[0], 0, 15, planes(0)); break;
  case Format::Bpp8: data[1] = planes(3) << 16 | planes(2); [[fallthrough]];
  case Format::Bpp4: data[0] = planes(1) << 16 | planes(0); break;
  default: break;
  }
}

uint PPU::Background::getTileColor() {
  auto shiftOut = [](uint32& planes) {
    uint color = planarColor(planes, 7);
    planes <<= 1;
    return color;
  };

  switch (io.format) {
  case Format::Bpp2: return shiftOut(data[0]) & 3;
  case Format::Bpp4: return shiftOut(data[0]);
  case Format::Bpp8: return shiftOut(data[1]) << 4 | shiftOut(data[0]);
  default: return 0;
  }
}

void PPU::Background::power() {
  *this = Background(id);
  io.tileBase = random() << 12;
  io.mapBase = random() << 8 & 0xfc00;
  io.mapSize = random();
  io.tileSize = random();
  io.aboveEnable = random();
  io.belowEnable = random();
  io.hoffset = random();
  io.voffset = random();
  Mosaic::size = random();
  mosaic.enable = random();
}

}  // namespace SuperFamicom
