// What the stages of the S-PPU hand to one another: stretches of a line, and the pixels along them.
//
// Positions count from the start of the lead-in, the seven dots in which the backgrounds shift out the part
// of their first tile that fine scrolling hides. They count in columns, a dot wide, or in half dots.
#pragma once

#include <array>

#include "kesl/maybe.hpp"
#include "sfc/ppu/lanes.hpp"

namespace SuperFamicom {

constexpr uint LeadInDots = 7;
constexpr uint VisibleDots = 256;
constexpr uint Columns = LeadInDots + VisibleDots;
constexpr uint HalfDots = 2 * Columns;
constexpr uint WidestBlock = 32;  // of the mosaic, in half dots

// From `begin` up to, but without, `end`.
struct Span {
  bool empty() const { return begin >= end; }
  uint size() const { return end - begin; }

  uint begin = 0;
  uint end = 0;
};

// Sixteen bits for every column or half dot. A stage works from left to right in whole groups of lanes, so it
// may spill over the end of its span, into places that the next span fills again.
struct Strip {
  uint16& operator[](std::size_t index) { return values[index]; }
  uint16 operator[](std::size_t index) const { return values[index]; }
  Lanes load(std::size_t index) const { return loadLanes(values + index); }
  void store(std::size_t index, Lanes lanes) { storeLanes(values + index, lanes); }

  void fill(Span span, uint16 value) {
    for (uint index = span.begin; index < span.end; index += LaneCount) store(index, everyLane(value));
  }

  // Fills a span with blocks of a width, each from one value of `source`, where they lie `stride` apart.
  void spread(const Strip& source, Span span, uint width, std::size_t from, uint stride) {
    for (std::size_t index = span.begin; index < span.end; index += width, from += stride) {
      Lanes value = everyLane(source[from]);
      store(index, value);
      if (width <= LaneCount) continue;
      for (uint part = LaneCount; part < WidestBlock; part += LaneCount) store(index + part, value);
    }
  }

  // Fills a span with blocks of a width, each from the value of `source` at which it begins.
  void hold(const Strip& source, Span span, uint width) {
    if (width != 2) return spread(source, span, width, span.begin, width);
    for (std::size_t index = span.begin; index < span.end; index += LaneCount) {
      store(index, evenLanesTwice(source.load(index)));
    }
  }

  // The last place in a span that holds anything but zero.
  maybe<uint> lastSet(Span span) const {
    uint end = span.end;
    while (end >= span.begin + LaneCount && !anyLane(load(end - LaneCount))) end -= LaneCount;
    while (end > span.begin) {
      if (values[--end]) return end;
    }
    return {};
  }

  uint16 values[HalfDots + WidestBlock] = {};
};

// A layer's pixel in a strip is its priority above its palette index, so that the one in front is the
// greater. A transparent pixel is zero. The four bits in between are left for the screen to use.
constexpr uint PriorityShift = 12;

// A tile's row of eight pixels is a word with a byte for each, the leftmost lowest, and a plane in each bit.
constexpr uint64 EveryPixel = 0x0101010101010101;

// The row that two planes make, as a word of video RAM holds them: a byte each, the leftmost pixel in bit 7.
inline uint64 rowOfPlanes(uint16 planes) {
  static constexpr auto Rows = [] {
    std::array<uint64, 256> rows = {};
    for (uint plane = 0; plane < rows.size(); plane++) {
      for (uint pixel = 0; pixel < 8; pixel++) setBit(rows[plane], 8 * pixel, bit(plane, 7 - pixel));
    }
    return rows;
  }();
  return Rows[byte(planes, 0)] + 2 * Rows[byte(planes, 1)];
}

inline uint64 mirrored(uint64 row) { return __builtin_bswap64(row); }

}  // namespace SuperFamicom
