// Mode 7: a plane of 1024 by 1024 pixels seen through an affine matrix. Its map lies in the low bytes of
// video RAM and its tiles, a byte to a pixel, in the high bytes.
#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

enum Repeat : uint { TransparentOutside = 2, Tile0Outside = 3 };

// The distance from the centre to the scroll position keeps its sign and ten bits.
constexpr int64 clip(int64 distance) { return bit(distance, 13) ? distance | ~0x3ff : distance & 0x3ff; }

// The products that make up a line's origin lose six of their eight fractional bits.
constexpr int64 coarse(int64 product) { return product & ~63; }

}  // namespace

void PPU::Background::beginMode7() { scroll = {ppu.io.mode7HOffset, ppu.io.mode7VOffset}; }

void PPU::Background::runMode7() {
  if (uint(x++) > 255) return;
  const auto& registers = ppu.io;

  // Both layers take their line from the first one's mosaic.
  int64 dot = mosaic.hoffset;
  int64 line = ppu.bg1.mosaic.voffset;
  if (--mosaic.hcounter == 0) {
    mosaic.hcounter = Mosaic::size + 1;
    mosaic.hoffset += Mosaic::size + 1;
  }
  if (registers.mode7HFlip) dot = 255 - dot;
  if (registers.mode7VFlip) line = 255 - line;

  int64 centreX = signExtend<13>(registers.mode7X);
  int64 centreY = signExtend<13>(registers.mode7Y);
  int64 left = clip(signExtend<13>(scroll.hoffset) - centreX);
  int64 top = clip(signExtend<13>(scroll.voffset) - centreY);
  auto transform = [&](int64 centre, int16 perDot, int16 perLine) {
    int64 origin = centre * 256 + coarse(perDot * left) + coarse(perLine * top) + coarse(perLine * line);
    return uint((origin + perDot * dot) >> 8);
  };
  uint planeX = transform(centreX, registers.mode7A, registers.mode7B);
  uint planeY = transform(centreY, registers.mode7C, registers.mode7D);

  bool outside = planeX >= 1024 || planeY >= 1024;
  if (outside && registers.mode7Repeat == TransparentOutside) return;
  uint character = byte(ppu.vram[bits(planeY, 3, 9) << 7 | bits(planeX, 3, 9)], 0);
  if (outside && registers.mode7Repeat == Tile0Outside) character = 0;
  uint8 color = byte(ppu.vram[character * 64 + planeY % 8 * 8 + planeX % 8], 1);

  // The second layer shows the same pixels, but spends their top bit on priority.
  Pixel pixel{io.priority[0], color, 0};
  if (id != 0) pixel = {io.priority[bit(color, 7)], uint8(color & 0x7f), 0};
  if (pixel.palette == 0) return;

  if (io.aboveEnable) output.above = pixel;
  if (io.belowEnable) output.below = pixel;
}

}  // namespace SuperFamicom
