// The decoder of PNG pictures (ISO/IEC 15948): every colour type and bit depth, interlaced or not.
// Ancillary chunks, transparency included, are skipped, and no checksum is verified.
#pragma once

#include <span>

#include "kesl/decode/picture.hpp"
#include "kesl/vector.hpp"

namespace kesl::Decode {

struct PNG {
  bool load(const uint8* source, uint size);
  Pixel pixel(uint x, uint y) const;

  uint width = 0;
  uint height = 0;

private:
  enum class ColourType : uint8 { Grey = 0, Truecolour = 2, Indexed = 3, GreyAlpha = 4, TruecolourAlpha = 6 };

  // The lattice of pixels that one pass transmits.
  struct Pass {
    uint columnStep, rowStep, firstColumn, firstRow;
  };

  bool readChunks(std::span<const uint8> chunks, vector<uint8>& compressed);
  bool readHeader(std::span<const uint8> chunk);
  bool deinterlace(uint8*& source, const Pass& pass);
  bool filter(uint8* rows, uint columns, uint count) const;

  std::span<const Pass> passes() const;
  uint columnsOf(const Pass& pass) const;
  uint rowsOf(const Pass& pass) const;
  uint samplesPerPixel() const;
  uint rowBytes(uint columns) const { return (uint64(columns) * samplesPerPixel() * bitDepth + 7) / 8; }
  uint bytesPerPixel() const { return rowBytes(1); }

  uint bitDepth = 0;
  ColourType colourType = ColourType::Grey;
  bool interlaced = false;
  uint8 palette[256 * 3] = {};

  // The unfiltered picture. Samples narrower than a byte have been given a byte each.
  vector<uint8> data;
};

}  // namespace kesl::Decode
