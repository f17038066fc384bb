// Mode 7: a plane of 1024 by 1024 pixels seen through an affine matrix. Its map lies in the low bytes of
// video RAM and its tiles, a byte to a pixel, in the high bytes.
#include <algorithm>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

enum Repeat : uint { TransparentOutside = 2, Tile0Outside = 3 };

// The distance from the centre to the scroll position keeps its sign and ten bits.
constexpr int64 clip(int64 distance) { return bit(distance, 13) ? distance | ~0x3ff : distance & 0x3ff; }

// The products that make up a line's origin lose six of their eight fractional bits.
constexpr int64 coarse(int64 product) { return product & ~63; }

// One coordinate of eight evenly spaced points on the plane. It has eight fractional bits, and is kept as the
// low and high halves of 32-bit words, whose sums carry from one half into the other.
struct Coordinate {
  Coordinate(uint32 first, uint32 step) : lowStride(8 * step), highStride(8 * step >> 16) {
    for (uint point = 0; point < LaneCount; point++) {
      uint32 position = first + point * step;
      low[point] = position;
      high[point] = position >> 16;
    }
  }

  void advance() {
    Lanes sum = low + lowStride;
    high += highStride - Lanes(sum < low);
    low = sum;
  }

  // The low ten bits of the whole part, and the bits above them.
  Lanes inside() const { return low >> 8 | (high & 3) << 8; }
  Lanes beyond() const { return high >> 2; }

private:
  Lanes low;
  Lanes high;
  uint16 lowStride;
  uint16 highStride;
};

}  // namespace

void PPU::Background::beginMode7() { scroll = {ppu.io.mode7HOffset, ppu.io.mode7VOffset}; }

// The plane is sampled once for each mosaic block, whether or not the layer asks for mosaic.
void PPU::Background::runMode7(Span columns) {
  if (columns.empty()) return;
  uint blockSize = Mosaic::size + 1;
  uint firstSize = mosaic.hcounter;
  uint finished = (columns.size() + blockSize - std::min(firstSize, columns.size() + 1)) / blockSize;

  if (!hidden()) {
    bool single = blockSize == 1 && firstSize == 1;
    Strip& samples = single ? line.pixels : blocks.pixels;
    sampleMode7(samples, {columns.begin, std::min(columns.begin + finished + 1, columns.end)});
    line.tiles.fill(columns, 0);
    if (!single) {
      uint second = columns.begin + firstSize;
      line.pixels.fill({columns.begin, second}, samples[columns.begin]);
      line.pixels.spread(samples, {second, columns.end}, blockSize, columns.begin + 1, 1);
    }
  }
  mosaic.hoffset += finished * blockSize;
  mosaic.hcounter += finished * blockSize - columns.size();
}

// Fills a span with the pixels of successive blocks, from the current one on.
void PPU::Background::sampleMode7(Strip& samples, Span span) const {
  const auto& registers = ppu.io;

  // Both layers take their line from the first one's mosaic.
  int64 dot = mosaic.hoffset;
  int64 dotStep = Mosaic::size + 1;
  int64 row = ppu.bg1.mosaic.voffset;
  if (registers.mode7HFlip) dot = 255 - dot, dotStep = -dotStep;
  if (registers.mode7VFlip) row = 255 - row;

  int64 centreX = signExtend<13>(registers.mode7X);
  int64 centreY = signExtend<13>(registers.mode7Y);
  int64 left = clip(signExtend<13>(scroll.hoffset) - centreX);
  int64 top = clip(signExtend<13>(scroll.voffset) - centreY);
  auto transform = [&](int64 centre, int16 perDot, int16 perLine) {
    int64 origin = centre * 256 + coarse(perDot * left) + coarse(perLine * top) + coarse(perLine * row);
    return Coordinate(origin + perDot * dot, perDot * dotStep);
  };
  Coordinate planeX = transform(centreX, registers.mode7A, registers.mode7B);
  Coordinate planeY = transform(centreY, registers.mode7C, registers.mode7D);

  Lanes tile0Outside = everyLaneIf(registers.mode7Repeat == Tile0Outside);
  Lanes transparentOutside = everyLaneIf(registers.mode7Repeat == TransparentOutside);

  // The second layer shows the same pixels, but spends their top bit on priority.
  Lanes colorMask = everyLane(id == 0 ? 0xff : 0x7f);
  Lanes lowPriority = everyLane(io.priority[0] << PriorityShift);
  Lanes highPriority = everyLane(io.priority[id != 0] << PriorityShift);

  for (uint index = span.begin; index < span.end; index += LaneCount) {
    Lanes across = planeX.inside(), down = planeY.inside();
    Lanes outside = ~equal(planeX.beyond() | planeY.beyond(), 0);
    Lanes characters = lookUp(ppu.vram.data, down / 8 * 128 + across / 8) & 0xff & ~(outside & tile0Outside);
    Lanes colors = lookUp(ppu.vram.data, characters * 64 + down % 8 * 8 + across % 8) >> 8;

    Lanes priorities = choose(equal(colors & 0x80, 0), lowPriority, highPriority);
    colors &= colorMask & ~(outside & transparentOutside);
    samples.store(index, (priorities | colors) & ~equal(colors, 0));
    planeX.advance();
    planeY.advance();
  }
}

}  // namespace SuperFamicom
