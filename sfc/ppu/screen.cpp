// The last stage of a dot: from the layers' pixels to two words of output.
#include <algorithm>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

// Only objects with one of their last four palettes take part in colour math.
constexpr uint FirstBlendedObjectColor = 192;

// The pixel is the colour, BBGGGRRR, and the tile's palette number adds one more bit to each channel.
constexpr uint16 directColor(uint8 pixel, uint16 tile) {
  uint red = bits(pixel, 0, 2) << 2 | bit(tile, 10) << 1;
  uint green = bits(pixel, 3, 5) << 2 | bit(tile, 11) << 1;
  uint blue = bits(pixel, 6, 7) << 3 | bit(tile, 12) << 2;
  return blue << 10 | green << 5 | red;
}

}  // namespace

void PPU::Screen::scanline() {
  // A progressive line fills both of its rows; an interlaced one leaves the other field's row alone.
  // Lines past the picture draw nothing and have no rows of their own.
  uint32* rows = ppu.output + std::min<uint>(ppu.vcounter(), DrawnLines - 1) * 2 * OutputWidth;
  lineA = rows;
  lineB = rows + OutputWidth;
  if (ppu.display.interlace) lineA = lineB = ppu.field() ? lineB : lineA;

  // The first hires pixel has no dot before it, and finds the backdrop, outside the colour window.
  const auto& colorWindow = ppu.window.io.col;
  math.aboveColor = math.belowColor = cgram[0];
  math.aboveShown = !bit(colorWindow.aboveRegion, 0);
  math.enabled = !bit(colorWindow.belowRegion, 0) && io.mathBack;
  math.belowTransparent = true;
  math.useBelow = false;
  math.halve = io.halve && !io.addBelow && math.aboveShown;
}

void PPU::Screen::run() {
  bool hires = ppu.io.pseudoHires || ppu.hires();
  uint16 belowColor = below(hires);
  uint16 aboveColor = above();

  uint32 brightness = ppu.io.brightness << 15;
  *lineA++ = *lineB++ = brightness | (hires ? belowColor : aboveColor);
  *lineA++ = *lineB++ = brightness | aboveColor;
}

bool PPU::Screen::blanked() const { return ppu.io.forceBlank || ppu.vcounter() >= ppu.displayedLines(); }

uint16 PPU::Screen::paletteColor(uint8 palette) {
  ppu.latch.cgramBusAddress = palette;
  return cgram[palette];
}

// The pixel in front on one screen, which `pixelOf` takes from a layer's output.
PPU::Screen::Pick PPU::Screen::frontmost(auto pixelOf) {
  Pick pick{0, io.mathBack, true};
  uint best = 0;
  auto offer = [&](const auto& pixel, bool mathEnabled, bool direct = false, uint16 tile = 0) {
    if (pixel.priority <= best) return;
    best = pixel.priority;
    pick = {direct ? directColor(pixel.palette, tile) : paletteColor(pixel.palette), mathEnabled, false};
  };

  uint mode = ppu.io.bgMode;
  const auto& first = pixelOf(ppu.bg1.output);
  offer(first, io.mathBg1, io.directColor && (mode == 3 || mode == 4 || mode == 7), first.tile);
  offer(pixelOf(ppu.bg2.output), io.mathBg2);
  offer(pixelOf(ppu.bg3.output), io.mathBg3);
  offer(pixelOf(ppu.bg4.output), io.mathBg4);
  const auto& object = pixelOf(ppu.obj.output);
  offer(object, io.mathObj && object.palette >= FirstBlendedObjectColor);

  if (pick.backdrop) pick.color = paletteColor(0);
  return pick;
}

uint16 PPU::Screen::below(bool hires) {
  if (blanked()) return 0;

  Pick pick = frontmost([](const auto& pixels) { return pixels.below; });
  math.belowColor = pick.color;
  math.belowTransparent = pick.backdrop;
  return hires ? mix(math.belowColor, math.aboveColor) : 0;
}

uint16 PPU::Screen::above() {
  if (blanked()) return 0;

  Pick pick = frontmost([](const auto& pixels) { return pixels.above; });
  math.aboveColor = pick.color;
  math.aboveShown = ppu.window.output.above;
  math.enabled = pick.mathEnabled && ppu.window.output.below;

  if (math.enabled) {
    // Where the sub screen is empty the fixed colour stands in for it, and the result is not halved.
    bool standIn = io.addBelow && math.belowTransparent;
    math.useBelow = io.addBelow && !standIn;
    math.halve = io.halve && math.aboveShown && !standIn;
  }
  return mix(math.aboveColor, math.belowColor);
}

// One screen's colour, after the colour window and colour math.
uint16 PPU::Screen::mix(uint16 color, uint16 otherScreen) const {
  if (!math.aboveShown) color = 0;
  if (!math.enabled) return color;
  return blend(color, math.useBelow ? otherScreen : fixedColor());
}

// Adds or subtracts all three channels at once, catching what crosses from one into the next.
uint16 PPU::Screen::blend(uint x, uint y) const {
  constexpr uint LowBits = 0x0421;
  constexpr uint GuardBits = LowBits << 5;
  auto channelsOf = [](uint guards) { return guards - (guards >> 5); };

  if (io.subtract) {
    uint difference = x - y + GuardBits;
    uint unborrowed = (difference - ((x ^ y) & GuardBits)) & GuardBits;
    uint result = (difference - unborrowed) & channelsOf(unborrowed);
    return math.halve ? (result & ~LowBits) >> 1 : result;
  }

  uint evenSums = x + y - ((x ^ y) & LowBits);
  if (math.halve) return evenSums >> 1;
  uint carries = evenSums & GuardBits;
  return (x + y - carries) | channelsOf(carries);
}

void PPU::Screen::power() {
  random.array(reinterpret_cast<uint8*>(cgram), sizeof cgram);
  for (uint16& color : cgram) color &= 0x7fff;

  for (bool* flag : {&io.addBelow, &io.directColor, &io.subtract, &io.halve, &io.mathBg1, &io.mathBg2,
                     &io.mathBg3, &io.mathBg4, &io.mathObj, &io.mathBack}) {
    *flag = random();
  }
  io.fixedBlue = random();
  io.fixedGreen = random();
  io.fixedRed = random();
}

}  // namespace SuperFamicom
