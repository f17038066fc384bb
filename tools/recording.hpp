// A picture and sound as the core gave them, and their encoding as files that any viewer or player opens.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Tools {

using Bytes = std::vector<uint8_t>;

struct Frame {
  bool operator==(const Frame&) const = default;
  // As 0xRRGGBB.
  uint32_t pixel(unsigned x, unsigned y) const { return pixels.at(y * width + x) & 0xffffff; }

  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint32_t> pixels;
};

Bytes encodePNG(const Frame& frame);

// The samples are left and right in turn.
Bytes encodeWAV(std::span<const int16_t> samples, unsigned rate);

}  // namespace Tools
