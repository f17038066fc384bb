// The S-PPU is saved between lines, so whatever the start of a line sets up need not be trusted on loading.
#include <algorithm>
#include <cstring>
#include <span>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

// The picture's part of a state keeps its size, so that what follows stays where it was. It once held every
// word as drawn. This form begins with a word that it could not have begun with, since line 0 is never drawn
// and its words stay 0, and then gives each row after line 0 in one of its forms. A row with one brightness,
// which is nearly every row, is kept as the brightness and the row's 15-bit colours, once for each dot
// unless it is hires; Dots and HalfDots keep whole words, for a row whose brightness changes.
constexpr uint32 RowsByForm = 0x31574f52;
enum class RowForm : uint8 { Redrawn, Dots, HalfDots, Colors, HalfColors };

constexpr uint32 WordBits = 0x7ffff;  // the brightness above a 15-bit colour
constexpr uint ColorBits = 15;
constexpr uint16 ColorMask = 0x7fff;
constexpr uint OutputWidth = PPU::OutputWidth;

RowForm formOf(const uint32* row) {
  uint32 halves = 0, brightnesses = 0;
  for (uint dot = 0; dot < OutputWidth / 2; dot++) {
    uint32 left = row[2 * dot], right = row[2 * dot + 1];
    halves |= left ^ right;
    brightnesses |= (left ^ row[0]) | (right ^ row[0]);
  }
  if (brightnesses >> ColorBits) return halves ? RowForm::HalfDots : RowForm::Dots;
  return halves ? RowForm::HalfColors : RowForm::Colors;
}

// The colours of every `Step`th word, moved straight between the row and the state. A loaded row has the same
// word in the `Step` words of each colour.
template <uint Step>
void serializeColors(serializer& s, uint32* row) {
  constexpr uint Count = OutputWidth / Step;
  uint8 brightness = row[0] >> ColorBits & 15;
  s(brightness);
  uint8* bytes = s.window(Count * sizeof(uint16));
  if (!bytes) return;
  if (!s.loading()) {
    for (uint index = 0; index < Count; index++) {
      uint16 color = row[index * Step] & ColorMask;
      std::memcpy(bytes + index * sizeof color, &color, sizeof color);
    }
    return;
  }
  uint32 high = uint32(brightness & 15) << ColorBits;
  for (uint index = 0; index < Count; index++) {
    uint16 color;
    std::memcpy(&color, bytes + index * sizeof color, sizeof color);
    for (uint half = 0; half < Step; half++) row[index * Step + half] = (color & ColorMask) | high;
  }
}

// Whole words, the form for a row whose brightness changes along it.
template <uint Step>
void serializeWords(serializer& s, uint32* row) {
  uint32 words[OutputWidth / Step];
  if (!s.loading()) {
    for (uint index = 0; index < std::size(words); index++) words[index] = row[index * Step];
  }
  s(words);
  if (!s.loading()) return;
  for (uint index = 0; index < std::size(words); index++) {
    for (uint half = 0; half < Step; half++) row[index * Step + half] = words[index] & WordBits;
  }
}

}  // namespace

void PPU::serialize(serializer& s) {
  Thread::serialize(s);
  PPUcounter::serialize(s);
  if (s.loading() && hcounter() != 0) tick(lineClocks() - hcounter());

  // The size of video RAM is the console's, set by its board, and a state cannot change it.
  uint32 mask = vram.mask;
  s(mask);
  s.array(vram.data, vram.mask + 1);

  s(ppu1.version, ppu1.openBus, ppu2.version, ppu2.openBus, display.interlace, display.overscan);
  s(latch, io, bg1, bg2, bg3, bg4, obj, window, screen);
}

void PPU::Latch::serialize(serializer& s) {
  s(vramData, oamLow, cgramLow, scrollByte, scrollFine, mode7Byte);
  s(countersLatched, hcounterHigh, vcounterHigh, oamBusAddress, cgramBusAddress);
}

void PPU::IO::serialize(serializer& s) {
  s(forceBlank, brightness, oamBaseAddress, oamAddress, oamRotation, bg3Priority, bgMode);
  s(mode7HOffset, mode7VOffset, vramIncrementHigh, vramRemap, vramStep, vramAddress);
  s(mode7Repeat, mode7VFlip, mode7HFlip, mode7A, mode7B, mode7C, mode7D, mode7X, mode7Y);
  s(cgramAddress, cgramHigh, extBackground, pseudoHires, overscan, interlace, latchedH, latchedV);
}

void PPU::Background::Pixel::serialize(serializer& s) { s(priority, palette, tile); }

void PPU::Background::serialize(serializer& s) {
  s(io.tileBase, io.mapBase, io.mapSize, io.tileSize, io.format, io.priority);
  s(io.aboveEnable, io.belowEnable, io.hoffset, io.voffset, scroll.hoffset, scroll.voffset);
  s(output.above, output.below);
  s(Mosaic::size, mosaic.enable, mosaic.vcounter, mosaic.hcounter, mosaic.voffset, mosaic.hoffset);
  s(mosaic.pixel, x, y, tileCounter, tile, priority, paletteNumber, paletteIndex);

  // A state holds the shift registers as the hardware has them, a byte to a plane.
  uint64 planes = 0;
  for (uint index = 0; index < 64; index++) setBit(planes, index % 8 * 8 + 7 - index / 8, bit(data, index));
  s(planes);
  data = 0;
  for (uint pair = 0; pair < 4; pair++) data |= rowOfPlanes(planes >> 16 * pair) << 2 * pair;

  io.format = std::min(io.format, Format::Inactive);
}

void PPU::OAM::Object::serialize(serializer& s) {
  s(x, y, character, nameSelect, vflip, hflip, priority, palette, size);
}

void PPU::Object::serialize(serializer& s) {
  s(oam.object);
  if (s.loading()) oam.findTops();
  s(io.aboveEnable, io.belowEnable, io.interlace, io.baseSize, io.nameSelect, io.tileBase, io.firstObject);
  s(io.priority, io.timeOver, io.rangeOver);
  s(state.x, state.y, state.itemCount, state.tileCount, state.active);
  for (uint list : {0, 1}) {
    for (Item& item : state.item[list]) s(item.valid, item.index);
    for (Tile& tile : state.tile[list])
      s(tile.valid, tile.x, tile.priority, tile.palette, tile.hflip, tile.data);
  }
  s(output.above.priority, output.above.palette, output.below.priority, output.below.palette);
}

void PPU::Window::Selection::serialize(serializer& s) {
  s(window1Enable, window1Invert, window2Enable, window2Invert, logic);
}

void PPU::Window::Layer::serialize(serializer& s) {
  Selection::serialize(s);
  s(aboveEnable, belowEnable);
}

void PPU::Window::serialize(serializer& s) {
  s(io.bg1, io.bg2, io.bg3, io.bg4, io.obj, io.col, io.col.aboveRegion, io.col.belowRegion);
  s(io.window1Left, io.window1Right, io.window2Left, io.window2Right, output.above, output.below);
  reconsider();
}

void PPU::Screen::serialize(serializer& s) {
  s(cgram);
  for (uint16& color : cgram) color &= 0x7fff;

  s(io.addBelow, io.directColor, io.subtract, io.halve);
  s(io.mathBg1, io.mathBg2, io.mathBg3, io.mathBg4, io.mathObj, io.mathBack);
  s(io.fixedBlue, io.fixedGreen, io.fixedRed);
  s(math.aboveColor, math.aboveShown, math.belowColor, math.enabled, math.belowTransparent, math.useBelow,
    math.halve);
}

void PPU::serializePicture(serializer& s, bool framePending) {
  uint end = s.size() + OutputWidth * OutputHeight * sizeof(uint32);
  uint32 form = RowsByForm;
  s(form);
  if (s.loading() && form != RowsByForm) {
    output[0] = form;
    s.array(output + 1, OutputWidth * OutputHeight - 1);
    for (uint32& word : std::span(output, OutputWidth * OutputHeight)) word &= WordBits;
    return;
  }
  if (s.loading()) std::fill_n(output, 2 * OutputWidth, 0);
  if (s.mode() != serializer::Mode::Size) {
    for (uint row = 2; row < OutputHeight; row++) {
      serializeRow(s, output + row * OutputWidth, framePending || !redraws(row));
    }
  }
  s.padding(end - s.size());
}

// Lines 1-239 are drawn in every frame: into both of a line's rows, or only into the row of the frame's field
// while it is interlaced. This chip waits at the start of a line, with the lines above it drawn. Until the
// frame's first line, whether the frame is interlaced is up to the program.
bool PPU::redraws(uint row) const {
  uint line = row / 2;
  bool field = row % 2;
  if (vcounter() != 0 && vcounter() <= DrawnLines) {
    return line >= vcounter() && !(display.interlace && field != this->field());
  }
  bool nextField = vcounter() == 0 ? this->field() : !this->field();
  return field == nextField;
}

// A row that the next picture draws again before showing it is neither saved nor loaded.
void PPU::serializeRow(serializer& s, uint32* row, bool kept) {
  RowForm form = s.loading() || !kept ? RowForm::Redrawn : formOf(row);
  s(form);
  switch (form) {
  case RowForm::Colors: return serializeColors<2>(s, row);
  case RowForm::HalfColors: return serializeColors<1>(s, row);
  case RowForm::Dots: return serializeWords<2>(s, row);
  case RowForm::HalfDots: return serializeWords<1>(s, row);
  default: return;
  }
}

}  // namespace SuperFamicom
