/*
 * Checks the headers and bounds, then converts the rows to ARGB in top-down order, from which
 * `pixel` reads.
 */
#include "kesl/decode/bmp.hpp"

#include <cstdlib>

namespace kesl::Decode {

bool BMP::load(const uint8* source, uint size) {
  constexpr uint FileHeaderSize = 14, InformationHeaderSize = 40;
  if (size < FileHeaderSize + InformationHeaderSize || source[0] != 'B' || source[1] != 'M') return false;

  auto field = [&](uint offset, uint length) { return readLittle(source + offset, length); };
  uint64 start = field(10, 4);
  uint depth = field(28, 2), compression = field(30, 4);
  if (field(14, 4) != InformationHeaderSize || (depth != 24 && depth != 32) || compression) return false;

  // A positive height means that the bottom row comes first.
  int64 signedHeight = int32(field(22, 4));
  width = field(18, 4);
  height = std::abs(signedHeight);
  if (!manageable(width, height)) return false;

  uint stride = depth / 8;
  // Rows are padded to four bytes: three pixels of 24 bits take 9 bytes, so the pitch is 12.
  uint pitch = (width * stride + 3) / 4 * 4;
  // The last row may lack its padding, so it counts by its pixels alone.
  if (width && height && start + (height - 1) * pitch + width * stride > size) return false;

  // 24-bit pixels carry no alpha and are made opaque; 32-bit pixels keep their own.
  uint32 impliedAlpha = depth == 24 ? 0xff00'0000 : 0;
  pixels.resizeRight(width * height);
  for (uint y = 0; y < height; y++) {
    // In a bottom-up file of 10 rows, output row 0 is read from stored row 9.
    uint row = start + (signedHeight > 0 ? height - 1 - y : y) * pitch;
    for (uint x = 0; x < width; x++) pixels[y * width + x] = impliedAlpha | field(row + x * stride, stride);
  }
  return true;
}

Pixel BMP::pixel(uint x, uint y) const {
  auto sample = [&](uint index) { return Sample{byte(pixels[y * width + x], index), 8}; };
  return {sample(3), sample(2), sample(1), sample(0)};
}

}  // namespace kesl::Decode
