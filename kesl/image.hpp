// A buffer of pixels in a format that its owner chooses, filled from a PNG or BMP picture.
#pragma once

#include "kesl/decode/picture.hpp"
#include "kesl/primitives.hpp"
#include "kesl/vector.hpp"

namespace kesl {

struct image {
  // Little-endian ARGB with eight bits a channel.
  image() : image(false, 32, 0xff00'0000, 0x00ff'0000, 0x0000'ff00, 0x0000'00ff) {}
  image(bool bigEndian, uint bitsPerPixel, uint64 alphaMask, uint64 redMask, uint64 greenMask,
        uint64 blueMask);

  // The image takes the picture's size. A picture that does not decode leaves it as it was.
  bool load(const uint8* source, uint size);
  bool loadPNG(const uint8* source, uint size);
  bool loadBMP(const uint8* source, uint size);

  uint width() const { return columns; }
  uint height() const { return rows; }
  uint stride() const { return (bitsPerPixel + 7) / 8; }
  uint pitch() const { return columns * stride(); }

  // The rows from top to bottom, then a zeroed margin of one row and one pixel.
  const uint8* data() const { return storage.data(); }
  uint64 pixel(uint x, uint y) const;

private:
  struct Channel {
    explicit Channel(uint64 mask);
    uint64 encode(Decode::Sample sample) const;

    uint depth;
    uint shift;
  };

  template <typename Decoder>
  bool decode(const uint8* source, uint size);
  void allocate(uint width, uint height);

  vector<uint8> storage;
  uint columns = 0;
  uint rows = 0;

  bool bigEndian;
  uint bitsPerPixel;
  Channel alpha, red, green, blue;
};

}  // namespace kesl
