// What the picture decoders share.
#pragma once

#include "kesl/primitives.hpp"

namespace kesl::Decode {

// One channel of one pixel, at the precision that the file has for it.
struct Sample {
  uint value;
  uint depth;
};

struct Pixel {
  Sample alpha, red, green, blue;
};

// Dimensions come from the file. Within this limit every buffer size fits 32 bits, even with the spare row
// and pixel of an `image` and at eight bytes a pixel.
constexpr bool manageable(uint width, uint height) {
  constexpr uint64 MaximumPixels = 1 << 26;
  return width + uint64(1) <= MaximumPixels / (height + uint64(1));
}

}  // namespace kesl::Decode
