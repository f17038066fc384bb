/*
 * Encodes a recorded picture as PNG and recorded sound as WAV, each appended front to back to a
 * byte vector. For a picture, the rows are laid out first, then compressed into a zlib stream,
 * then wrapped in chunks with checksums. The sound needs only a header with its sizes ahead of the
 * samples.
 */
#include "tools/recording.hpp"

#include <algorithm>
#include <bit>
#include <string_view>

#include "kesl/hash/checksum.hpp"

namespace Tools {

using namespace kesl;

namespace {

void put(Bytes& file, const auto& bytes) {
  for (uint8 data : bytes) file.push_back(data);
}

void putText(Bytes& file, std::string_view text) { put(file, text); }

// The highest of the chosen bytes goes first. With a count of 3, the pixel 0x00123456 gives 12 34
// 56 and its top byte is dropped.
void putBig(Bytes& file, uint count, uint32 value) {
  while (count--) file.push_back(byte(value, count));
}

void putLittle(Bytes& file, uint count, uint32 value) {
  for (uint index = 0; index < count; index++) file.push_back(byte(value, index));
}

// One DEFLATE block in the fixed code.
struct Deflater {
  static constexpr uint ShortestMatch = 3;
  // DEFLATE gives length 258 a symbol of its own, which the formula in putMatch would not produce.
  static constexpr uint LongestMatch = 257;
  static constexpr uint EndOfBlock = 256;

  explicit Deflater(Bytes& output) : output(output) { putBits(3, 0b01'1); }

  void putSymbol(uint symbol) {
    if (symbol < 144) return putCode(8, 0x30 + symbol);
    if (symbol < 256) return putCode(9, 0x190 + symbol - 144);
    if (symbol < 280) return putCode(7, symbol - 256);
    putCode(8, 0xc0 + symbol - 280);
  }

  // Lengths and distances are floating-point numbers: the code holds the exponent and the leading bits.
  void putMatch(uint length, uint distance) {
    length -= ShortestMatch;
    // For length 20 the value is 17, with 2 extra bits: the symbol is 257 + 8 + 4 = 269, and the
    // low bits 01 follow.
    uint extra = std::bit_width(length >> 3);
    putSymbol(EndOfBlock + 1 + 4 * extra + (length >> extra));
    putBits(extra, length);

    distance -= 1;
    extra = std::bit_width(distance >> 2);
    putCode(5, 2 * extra + (distance >> extra));
    putBits(extra, distance);
  }

private:
  void putBits(uint count, uint value) {
    for (uint index = 0; index < count; index++) {
      // The position has three bits and wraps to 0 after 7, which is when a new byte is due.
      if (position == 0) output.push_back(0);
      output.back() |= bit(value, index) << position++;
    }
  }

  // Codes go highest bit first, whereas putBits sends plain numbers lowest bit first.
  void putCode(uint count, uint code) {
    while (count--) putBits(1, code >> count);
  }

  Bytes& output;
  uint3 position;
};

// The console's pixels are mostly doubled both ways, so it is enough to look one pixel back and one row up.
Bytes compress(const Bytes& rows, uint pixelSize, uint rowSize) {
  Bytes stream = {0x78, 0x01};
  Deflater deflater(stream);
  for (uint offset = 0; offset < rows.size();) {
    // A match may run past its own start: a distance of 3 can cover 257 bytes of one repeated
    // colour.
    auto matching = [&](uint distance) -> uint {
      if (distance > offset) return 0;
      auto here = rows.begin() + offset;
      auto end = here + std::min<size_t>(Deflater::LongestMatch, rows.size() - offset);
      return std::mismatch(here, end, here - distance).first - here;
    };
    uint distance = matching(rowSize) > matching(pixelSize) ? rowSize : pixelSize;
    if (uint length = matching(distance); length >= Deflater::ShortestMatch) {
      deflater.putMatch(length, distance);
      offset += length;
    } else {
      deflater.putSymbol(rows[offset++]);
    }
  }
  deflater.putSymbol(Deflater::EndOfBlock);
  putBig(stream, 4, Hash::adler32(rows));
  return stream;
}

void putChunk(Bytes& file, std::string_view type, const Bytes& contents) {
  putBig(file, 4, contents.size());
  // The checksum covers the type and the contents but not the length, so the start is taken after
  // it.
  size_t start = file.size();
  putText(file, type);
  put(file, contents);
  putBig(file, 4, Hash::crc32(std::span(file).subspan(start)));
}

}  // namespace

Bytes encodePNG(const Frame& frame) {
  constexpr uint PixelSize = 3;
  Bytes header;
  putBig(header, 4, frame.width);
  putBig(header, 4, frame.height);
  put(header, Bytes{8, 2, 0, 0, 0});  // 8-bit truecolour, not interlaced

  Bytes rows;
  for (uint y = 0; y < frame.height; y++) {
    rows.push_back(0);  // unfiltered
    for (uint x = 0; x < frame.width; x++) putBig(rows, PixelSize, frame.pixel(x, y));
  }

  Bytes file;
  putText(file, "\x89PNG\r\n\x1a\n");
  putChunk(file, "IHDR", header);
  // The row size includes the filter byte, so that one row back lands on the same column.
  putChunk(file, "IDAT", compress(rows, PixelSize, 1 + PixelSize * frame.width));
  putChunk(file, "IEND", {});
  return file;
}

Bytes encodeWAV(std::span<const int16_t> samples, unsigned rate) {
  constexpr uint Channels = 2;
  constexpr uint FrameSize = Channels * sizeof(int16);
  constexpr uint FormatSize = 16;
  // That is 4 bytes for "WAVE", 8 + 16 for the format and 8 for the head of the data.
  constexpr uint HeaderAfterLength = 36;

  Bytes file;
  putText(file, "RIFF");
  putLittle(file, 4, HeaderAfterLength + samples.size_bytes());
  putText(file, "WAVEfmt ");
  putLittle(file, 4, FormatSize);
  putLittle(file, 2, 1);  // plain PCM
  putLittle(file, 2, Channels);
  putLittle(file, 4, rate);
  putLittle(file, 4, rate * FrameSize);
  putLittle(file, 2, FrameSize);
  putLittle(file, 2, 16);  // bits a sample
  putText(file, "data");
  putLittle(file, 4, samples.size_bytes());
  for (int16 sample : samples) putLittle(file, 2, sample);
  return file;
}

}  // namespace Tools
