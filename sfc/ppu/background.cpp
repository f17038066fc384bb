// A background layer, from the pixels of its tiles or its plane, through the mosaic, to the two screens.
#include <algorithm>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

void PPU::Background::begin() {
  x = -int(LeadInDots);
  y = ppu.vcounter();
  tileCounter = (7 - io.hoffset % 8) << ppu.hires();
  data = 0;
  fetched = drawn = 0;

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

// In hires each half of a dot yields a pixel; otherwise the second half does.
Span PPU::Background::pixelsOf(Span halves) const {
  return hires() ? halves : Span{halves.begin / 2, halves.end / 2};
}

// A layer that has lost its format may yet be holding a mosaic block.
bool PPU::Background::hidden() const {
  if (!io.aboveEnable && !io.belowEnable) return true;
  return io.format == Format::Inactive && !(mosaic.enable && mosaic.pixel.palette);
}

bool PPU::Background::dormant() const {
  return hidden() && !shown.above && !shown.below && !output.above.priority && !output.below.priority;
}

void PPU::Background::fetch(uint halfDot) {
  bool tileDue = pixelsOf({fetched, halfDot}).size() > tileCounter;
  if (tileDue || io.format == Format::Mode7) runPipeline(halfDot);
}

void PPU::Background::runPipeline(uint halfDot) {
  Span pixels = pixelsOf({std::exchange(fetched, halfDot), halfDot});
  if (pixels.empty()) return;
  shiftTiles(pixels);
  if (io.format == Format::Mode7) runMode7({std::max(pixels.begin, LeadInDots), pixels.end});
}

void PPU::Background::run(uint halfDot) {
  Span halves{std::exchange(drawn, halfDot), halfDot};
  if (halves.empty()) return;
  runPipeline(halves.end);
  x = halves.end / 2 - LeadInDots;

  // The first half of a dot starts it afresh. One that was drawn before this span may have left a pixel.
  Pixel firstHalf = halves.begin % 2 ? output.below : Pixel{};
  output.above.priority = output.below.priority = 0;
  shown = {};

  bool visible = !hidden();
  Span pixels = pixelsOf(halves);
  const Line* source = &line;
  if (io.format == Format::Mode7) {
    pixels.begin = std::max(pixels.begin, LeadInDots);
  } else {
    if (visible && mosaic.enable && (hires() || Mosaic::size || mosaic.hcounter > 1)) source = &blocks;
    applyMosaic(pixels, source == &blocks);
  }

  if (visible && !pixels.empty()) hires() ? showHires(*source, halves) : show(*source, pixels, halves.end);
  if (firstHalf.priority) keepFirstHalf(firstHalf, halves);
}

// The first visible dot starts a block, in both of its halves, wherever the count had got to.
void PPU::Background::applyMosaic(Span pixels, bool draw) {
  // Blocks of one dot each begin at every pixel, and there is nothing to draw: the last pixel is remembered.
  if (Mosaic::size == 0 && mosaic.hcounter == 1 && !hires()) {
    if (!pixels.empty()) mosaic.pixel = line.at(pixels.end - 1);
    return;
  }
  Span firstDot = pixelsOf({2 * LeadInDots, 2 * LeadInDots + 2});
  if (pixels.begin < firstDot.end) {
    countBlocks({pixels.begin, std::min(pixels.end, firstDot.begin)}, draw);
    for (uint index = std::max(pixels.begin, firstDot.begin); index < std::min(pixels.end, firstDot.end);
         index++) {
      mosaic.hcounter = Mosaic::size + 1;
      mosaic.pixel = line.at(index);
      if (draw) blocks.fill({index, index + 1}, mosaic.pixel);
    }
  }
  countBlocks({std::max(pixels.begin, firstDot.end), pixels.end}, draw);
}

// Blocks are measured in dots, so in hires even the smallest one is two pixels wide.
void PPU::Background::countBlocks(Span pixels, bool draw) {
  if (pixels.empty()) return;
  uint scale = hires();
  auto nextDot = [&](uint index) { return (index + scale) >> scale; };
  uint width = (Mosaic::size + 1) << scale;
  uint start = (nextDot(pixels.begin) + mosaic.hcounter - 1) << scale;

  if (draw) {
    blocks.fill({pixels.begin, std::min(start, pixels.end)}, mosaic.pixel);
    blocks.pixels.hold(line.pixels, {start, pixels.end}, width);
    blocks.tiles.hold(line.tiles, {start, pixels.end}, width);
  }
  if (start < pixels.end) {
    start += (pixels.end - 1 - start) / width * width;
    mosaic.pixel = line.at(start);
    start += width;
  }
  mosaic.hcounter = (start >> scale) - nextDot(pixels.end) + 1;
}

// Both screens get the same pixels. The output keeps the last opaque one, and its priority while its dot
// lasts.
void PPU::Background::show(const Line& source, Span columns, uint halfDot) {
  if (io.aboveEnable) shown.above = &source;
  if (io.belowEnable) shown.below = &source;

  maybe<uint> last = source.pixels.lastSet(columns);
  if (!last) return;
  Pixel pixel = source.at(*last);
  if (2 * *last + 2 != halfDot) pixel.priority = 0;
  if (io.aboveEnable) output.above = pixel;
  if (io.belowEnable) output.below = pixel;
}

// The first half of each dot goes to the sub screen and the second to the main screen.
void PPU::Background::showHires(const Line& source, Span halves) {
  for (uint column = halves.begin / 2; 2 * column < halves.end; column += LaneCount) {
    Lanes left = source.pixels.load(2 * column);
    Lanes right = source.pixels.load(2 * column + LaneCount);
    firstHalves.pixels.store(column, evenLanes(left, right));
    secondHalves.pixels.store(column, oddLanes(left, right));
  }
  if (halves.begin % 2) firstHalves.pixels[halves.begin / 2] = 0;

  auto keepLast = [&](Pixel& kept, const Line& dots, uint half) {
    maybe<uint> last = dots.pixels.lastSet({halves.begin / 2, (halves.end + 1 - half) / 2});
    if (!last) return;
    kept = source.at(2 * *last + half);
    if (*last != (halves.end - 1) / 2) kept.priority = 0;
  };
  if (io.belowEnable) keepLast(output.below, *(shown.below = &firstHalves), 0);
  if (io.aboveEnable) keepLast(output.above, *(shown.above = &secondHalves), 1);
}

// What the first half of a hires dot gave the sub screen stands, whatever has been written to the registers
// since, unless the second half covers it.
void PPU::Background::keepFirstHalf(Pixel pixel, Span halves) {
  uint column = halves.begin / 2;
  if (shown.below && shown.below->pixels[column]) return;
  if (shown.below != &firstHalves) firstHalves = shown.below ? *shown.below : Line{};
  shown.below = &firstHalves;
  firstHalves.pixels[column] = pixel.packed();
  firstHalves.tiles[column] = pixel.tile;
  if (halves.size() == 1) output.below.priority = pixel.priority;
}

PPU::Background::Pixel PPU::Background::Line::at(uint index) const {
  uint16 pixel = pixels[index];
  return {uint8((pixel ? pixel : attributes[index]) >> PriorityShift), uint8(pixel), tiles[index]};
}

void PPU::Background::Line::fill(Span span, Pixel pixel) {
  pixels.fill(span, pixel.packed());
  tiles.fill(span, pixel.tile);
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
