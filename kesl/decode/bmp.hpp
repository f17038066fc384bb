// The decoder of uncompressed Windows bitmaps with 24 or 32 bits a pixel and the 40-byte information header.
#pragma once

#include "kesl/decode/picture.hpp"
#include "kesl/vector.hpp"

namespace kesl::Decode {

struct BMP {
  bool load(const uint8* source, uint size);
  Pixel pixel(uint x, uint y) const;

  uint width = 0;
  uint height = 0;

private:
  vector<uint32> pixels;  // ARGB, top row first
};

}  // namespace kesl::Decode
