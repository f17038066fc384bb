// Turns pixels into a PNG file while compiling, so that the built-in pictures can be kept as source.
// The pixels go into one uncompressed DEFLATE block.
#pragma once

#include <array>
#include <string_view>

#include "emulator/emulator.hpp"
#include "kesl/hash/checksum.hpp"

namespace Emulator {

template <uint Width, uint Height>
struct PngWriter {
  // `pixelAt(x, y)` gives 0xRRGGBBAA.
  consteval explicit PngWriter(auto pixelAt) {
    putText("\x89PNG\r\n\x1a\n");
    putChunk("IHDR", HeaderSize, [&] { putHeader(); });
    putChunk("IDAT", StreamSize, [&] { putStream(pixelAt); });
    putChunk("IEND", 0, [] {});
  }

  constexpr const auto& file() const { return bytes; }

private:
  static constexpr uint SignatureSize = 8;
  static constexpr uint ChunkOverhead = 12;
  static constexpr uint HeaderSize = 13;
  static constexpr uint RowsSize = Height * (1 + 4 * Width);
  static constexpr uint StreamSize = 2 + 5 + RowsSize + 4;
  static_assert(RowsSize <= 0xffff);

  constexpr void putText(std::string_view text) {
    for (char character : text) bytes[size++] = character;
  }

  constexpr void putBig(uint count, uint32 value) {
    while (count--) bytes[size++] = byte(value, count);
  }

  constexpr void putLittle(uint count, uint32 value) {
    writeLittle(&bytes[size], count, value);
    size += count;
  }

  constexpr void putChunk(std::string_view type, uint length, auto putContents) {
    putBig(4, length);
    uint start = size;
    putText(type);
    putContents();
    putBig(4, Hash::crc32(since(start)));
  }

  constexpr void putHeader() {
    putBig(4, Width);
    putBig(4, Height);
    putBig(1, 8);  // bits a sample
    putBig(1, 6);  // truecolour with alpha
    putBig(3, 0);  // DEFLATE, the standard filters, not interlaced
  }

  constexpr void putStream(auto pixelAt) {
    putBig(2, 0x7801);  // zlib header
    putBig(1, 1);       // the last block, stored
    putLittle(2, RowsSize);
    putLittle(2, ~RowsSize);
    uint start = size;
    for (uint y = 0; y < Height; y++) {
      putBig(1, 0);  // unfiltered
      for (uint x = 0; x < Width; x++) putBig(4, pixelAt(x, y));
    }
    putBig(4, Hash::adler32(since(start)));
  }

  constexpr std::span<const uint8> since(uint start) const { return {&bytes[start], size - start}; }

  std::array<uint8, SignatureSize + 3 * ChunkOverhead + HeaderSize + StreamSize> bytes{};
  uint size = 0;
};

}  // namespace Emulator
