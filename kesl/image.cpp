#include "kesl/image.hpp"

#include <algorithm>
#include <bit>

#include "kesl/decode/bmp.hpp"
#include "kesl/decode/png.hpp"

namespace kesl {

image::Channel::Channel(uint64 mask) : depth(std::popcount(mask)), shift(std::countr_zero(mask)) {}

// A sample is widened by repeating its bits, so that full intensity stays full.
uint64 image::Channel::encode(Decode::Sample sample) const {
  if (!depth) return 0;
  uint64 value = sample.value;
  uint width = sample.depth;
  for (; width < depth; width *= 2) value |= value << width;
  return value >> (width - depth) << shift;
}

image::image(bool bigEndian, uint bitsPerPixel, uint64 alphaMask, uint64 redMask, uint64 greenMask,
             uint64 blueMask)
    : bigEndian(bigEndian),
      bitsPerPixel(bitsPerPixel),
      alpha(alphaMask),
      red(redMask),
      green(greenMask),
      blue(blueMask) {}

template <typename Decoder>
bool image::decode(const uint8* source, uint size) {
  Decoder picture;
  if (!picture.load(source, size)) return false;
  allocate(picture.width, picture.height);

  uint8* target = storage.data();
  for (uint y = 0; y < rows; y++) {
    for (uint x = 0; x < columns; x++, target += stride()) {
      auto [a, r, g, b] = picture.pixel(x, y);
      writeLittle(target, stride(), alpha.encode(a) | red.encode(r) | green.encode(g) | blue.encode(b));
      if (bigEndian) std::reverse(target, target + stride());
    }
  }
  return true;
}

bool image::load(const uint8* source, uint size) { return loadBMP(source, size) || loadPNG(source, size); }
bool image::loadPNG(const uint8* source, uint size) { return decode<Decode::PNG>(source, size); }
bool image::loadBMP(const uint8* source, uint size) { return decode<Decode::BMP>(source, size); }

uint64 image::pixel(uint x, uint y) const {
  const uint8* bytes = &storage[y * pitch() + x * stride()];
  return bigEndian ? readBig(bytes, stride()) : readLittle(bytes, stride());
}

void image::allocate(uint width, uint height) {
  if (storage.size() && width == columns && height == rows) return;
  columns = width;
  rows = height;
  storage.reset();
  storage.resizeRight((rows + 1) * pitch() + stride());
}

}  // namespace kesl
