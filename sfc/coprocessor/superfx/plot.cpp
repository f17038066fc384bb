// The plotter draws into RAM in the S-PPU's own character format. As a byte there holds one bitplane of eight
// pixels, plots are gathered in the primary pixel cache, pass to the secondary when the row of eight is
// complete or left, and reach RAM only when the secondary is needed again, or through RPIX.
#include <bit>

#include "sfc/coprocessor/superfx/superfx.hpp"

namespace SuperFamicom {

namespace {

constexpr uint Colors256 = 3;
constexpr uint ObjectLayout = 3;
constexpr uint8 WholeRow = 0xff;

// Bitplanes come in interleaved pairs, 16 bytes to a pair.
uint planeOffset(uint plane) { return (plane >> 1) * 16 + (plane & 1); }

// The leftmost pixel is the highest bit.
uint pixelBit(uint8 x) { return ~x & 7; }

// The same bit of eight pixels. Multiplying moves the bit of each byte to its own place in the top byte.
uint8 bitplane(const uint8 (&pixels)[8], uint plane) {
  return (std::bit_cast<uint64>(pixels) >> plane & 0x0101010101010101) * 0x0102040810204080 >> 56;
}

}  // namespace

uint8 SuperFX::color(uint8 data) {
  if (por.highNibble) return (colr & 0xf0) | data >> 4;
  if (por.freezeHigh) return (colr & 0xf0) | (data & 0x0f);
  return data;
}

void SuperFX::plot(uint8 x, uint8 y) {
  bool wholeByte = scmr.colorMode == Colors256;
  uint8 pixel = colr;
  if (por.dither && !wholeByte) pixel = bit(x ^ y, 0) ? pixel >> 4 : pixel & 0x0f;

  // With four colours too, it takes four zero bits to make a pixel transparent.
  uint8 opaqueBits = wholeByte && !por.freezeHigh ? 0xff : 0x0f;
  if (!por.transparent && !(pixel & opaqueBits)) return;

  PixelCache& primary = pixelCache[0];
  if (uint16 offset = y << 5 | x >> 3; offset != primary.offset) {
    retirePixelCache();
    primary.offset = offset;
  }
  primary.pixels[pixelBit(x)] = pixel;
  primary.pendingMask |= 1 << pixelBit(x);
  if (primary.pendingMask == WholeRow) retirePixelCache();
}

[[gnu::noinline]] uint8 SuperFX::rpix(uint8 x, uint8 y) {
  flushPixelCache(pixelCache[1]);
  flushPixelCache(pixelCache[0]);

  uint address = rowAddress(x >> 3, y);
  uint8 pixel = 0;
  for (uint plane = 0, count = planes(); plane < count; plane++) {
    step(accessClocks());
    pixel |= bit(read(address + planeOffset(plane)), pixelBit(x)) << plane;
  }
  return pixel;
}

uint SuperFX::planes() const {
  constexpr uint Planes[] = {2, 4, 4, 8};
  return Planes[scmr.colorMode];
}

// Characters are numbered down each column of the screen or, for objects, across four pages of 16 x 16.
uint SuperFX::characterNumber(uint column, uint row) const {
  if (por.obj || scmr.height == ObjectLayout) {
    return bit(row, 4) << 9 | bit(column, 4) << 8 | (row & 15) << 4 | (column & 15);
  }
  return column * (16 + 4 * scmr.height) + row;
}

// Of bitplane 0, for the eight pixels in a column of characters on line y.
uint SuperFX::rowAddress(uint column, uint y) const {
  return RAMBase + scbr * 1024 + characterNumber(column, y >> 3) * planes() * 8 + (y & 7) * 2;
}

[[gnu::noinline]] void SuperFX::retirePixelCache() {
  auto& [primary, secondary] = pixelCache;
  flushPixelCache(secondary);
  secondary = primary;
  primary.pendingMask = 0;
}

void SuperFX::flushPixelCache(PixelCache& row) {
  if (!row.pendingMask) return;
  uint address = rowAddress(bits(row.offset, 0, 4), bits(row.offset, 5, 12));
  for (uint plane = 0, count = planes(); plane < count; plane++) {
    uint8 data = bitplane(row.pixels, plane);

    // A row with gaps has to be merged with what the RAM holds, and takes twice as long.
    if (row.pendingMask != WholeRow) {
      step(accessClocks());
      data = (data & row.pendingMask) | (read(address + planeOffset(plane)) & ~row.pendingMask);
    }
    step(accessClocks());
    write(address + planeOffset(plane), data);
  }
  row.pendingMask = 0;
}

}  // namespace SuperFamicom
