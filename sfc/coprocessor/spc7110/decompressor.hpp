// The SPC7110's decompressor: an adaptive binary arithmetic decoder that yields rows of eight pixels.
// With two or four bits per pixel, the stream codes a pixel's place in a list of colours that begins with
// those of its neighbours; with one, how it differs from the pixel two rows above.
#pragma once

#include "sfc/sfc.hpp"

namespace SuperFamicom {

struct Decompressor {
  // Mode 0, 1 or 2 for 1, 2 or 4 bits per pixel; the origin is an address in the data ROM.
  void initialize(uint mode, uint origin);
  void decode();
  void serialize(serializer&);

  uint32 bitsPerPixel = 1;
  uint32 row = 0;  // the latest, a bitplane to each byte

private:
  static constexpr uint16 FullRange = 0x100;
  static constexpr uint16 HalfRange = 0x80;

  struct Context {
    void serialize(serializer&);

    uint8 state = 0;
    uint1 invert;  // the more probable bit
  };

  template <uint Depth>
  void decodeRow();
  uint decodeMonochrome(uint pixel);
  template <uint Depth>
  uint decodeColour();
  void decodeBit(uint set, uint position);
  void renormalise();
  uint8 fetch();
  template <uint Depth>
  uint earlier(uint distance) const;

  // By how the neighbours agree, then a binary tree of the bits of the symbol so far.
  Context contexts[5][15];

  // The arithmetic decoder.
  uint32 address = 0;
  uint32 bitsLeft = 8;  // until `code` takes in the next byte
  uint16 range = FullRange;
  uint16 code = 0;
  uint8 symbols = 0;  // decoded bits, the newest lowest

  uint64 history = 0;                 // pixels, the newest lowest
  uint64 order = 0xfedcba9876543210;  // colours, the most recently used in the lowest nibble
};

}  // namespace SuperFamicom
