#include "kesl/decode/png.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string_view>

#include "kesl/decode/inflate.hpp"

namespace kesl::Decode {

namespace {

constexpr uint8 Signature[] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr uint ChunkOverhead = 12;  // length, type and CRC
constexpr uint ZlibHeader = 2;
constexpr uint ZlibTrailer = 4;

enum FilterType { None, Sub, Up, Average, Paeth };

int predict(FilterType type, int left, int above, int corner) {
  switch (type) {
  case None: return 0;
  case Sub: return left;
  case Up: return above;
  case Average: return (left + above) / 2;
  case Paeth: break;
  }
  auto error = [&](int neighbour) { return std::abs(left + above - corner - neighbour); };
  return std::min({left, above, corner}, [&](int a, int b) { return error(a) < error(b); });
}

}  // namespace

bool PNG::load(const uint8* source, uint size) {
  *this = {};
  if (size < sizeof Signature || !std::ranges::equal(std::span(source, sizeof Signature), Signature))
    return false;
  vector<uint8> compressed;
  if (!readChunks(std::span(source, size).subspan(sizeof Signature), compressed)) return false;
  if (!width || compressed.size() < ZlibHeader + ZlibTrailer) return false;

  uint filteredSize = 0;
  for (const Pass& pass : passes()) filteredSize += rowsOf(pass) * (1 + rowBytes(columnsOf(pass)));
  std::span stream(compressed.data() + ZlibHeader, compressed.size() - ZlibHeader - ZlibTrailer);
  vector<uint8> filtered = inflateExactly(stream, filteredSize);
  if (!filtered) return false;

  data.resizeRight(width * height * bytesPerPixel());
  uint8* position = filtered.data();
  return std::ranges::all_of(passes(), [&](const Pass& pass) { return deinterlace(position, pass); });
}

Pixel PNG::pixel(uint x, uint y) const {
  const uint8* bytes = &data[(y * width + x) * bytesPerPixel()];
  uint sampleBytes = bitDepth == 16 ? 2 : 1;
  auto sample = [&](uint index) {
    return Sample{uint(readBig(bytes + index * sampleBytes, sampleBytes)), bitDepth};
  };
  auto listed = [&](uint channel) { return Sample{palette[*bytes * 3 + channel], 8}; };
  constexpr Sample Opaque = {1, 1};

  switch (colourType) {
  case ColourType::Grey: return {Opaque, sample(0), sample(0), sample(0)};
  case ColourType::Truecolour: return {Opaque, sample(0), sample(1), sample(2)};
  case ColourType::Indexed: return {Opaque, listed(0), listed(1), listed(2)};
  case ColourType::GreyAlpha: return {sample(1), sample(0), sample(0), sample(0)};
  case ColourType::TruecolourAlpha: break;
  }
  return {sample(3), sample(0), sample(1), sample(2)};
}

bool PNG::readChunks(std::span<const uint8> chunks, vector<uint8>& compressed) {
  while (!chunks.empty()) {
    if (chunks.size() < ChunkOverhead) return false;
    uint64 length = readBig(chunks.data(), 4);
    if (length > chunks.size() - ChunkOverhead) return false;
    std::string_view type(reinterpret_cast<const char*>(&chunks[4]), 4);
    auto chunk = chunks.subspan(8, length);
    chunks = chunks.subspan(length + ChunkOverhead);

    if (type == "IEND") break;
    if (type == "IHDR" && !readHeader(chunk)) return false;
    if (type == "PLTE") {
      if (length % 3 || length > sizeof palette) return false;
      std::ranges::copy(chunk, palette);
    }
    if (type == "IDAT") compressed.appendAll(chunk);
  }
  return true;
}

bool PNG::readHeader(std::span<const uint8> chunk) {
  if (chunk.size() < 13) return false;
  width = readBig(&chunk[0], 4);
  height = readBig(&chunk[4], 4);
  bitDepth = chunk[8];
  colourType = ColourType(chunk[9]);
  uint compressionMethod = chunk[10], filterMethod = chunk[11], interlaceMethod = chunk[12];
  interlaced = interlaceMethod;

  if (!width || !height || !manageable(width, height)) return false;
  if (compressionMethod || filterMethod || interlaceMethod > 1 || !samplesPerPixel()) return false;
  uint shallowest = samplesPerPixel() == 1 ? 1 : 8;
  uint deepest = colourType == ColourType::Indexed ? 8 : 16;
  return std::has_single_bit(bitDepth) && bitDepth >= shallowest && bitDepth <= deepest;
}

// Unfilters the rows of one pass, moves `source` past them and puts their pixels in place.
bool PNG::deinterlace(uint8*& source, const Pass& pass) {
  uint columns = columnsOf(pass), rows = rowsOf(pass), stride = bytesPerPixel();
  if (!filter(source, columns, rows)) return false;

  for (uint row = 0; row < rows; row++) {
    const uint8* samples = source + 1;
    source += 1 + rowBytes(columns);
    uint y = pass.firstRow + row * pass.rowStep;
    for (uint column = 0; column < columns; column++) {
      uint8* target = &data[(y * width + pass.firstColumn + column * pass.columnStep) * stride];
      if (bitDepth >= 8) {
        std::copy_n(samples + column * stride, stride, target);
      } else {
        uint position = column * bitDepth;
        *target = uint8(samples[position / 8] << position % 8) >> (8 - bitDepth);
      }
    }
  }
  return true;
}

// Reverses the filters in place. Each row begins with a byte that names its filter.
bool PNG::filter(uint8* rows, uint columns, uint count) const {
  uint length = rowBytes(columns), stride = bytesPerPixel();
  const uint8* above = nullptr;
  for (; count--; rows += 1 + length) {
    if (*rows > Paeth) return false;
    uint8* row = rows + 1;
    for (uint x = 0; x < length; x++) {
      int left = x >= stride ? row[x - stride] : 0;
      int corner = x >= stride && above ? above[x - stride] : 0;
      row[x] += predict(FilterType(*rows), left, above ? above[x] : 0, corner);
    }
    above = row;
  }
  return true;
}

std::span<const PNG::Pass> PNG::passes() const {
  static constexpr Pass Whole[] = {{1, 1, 0, 0}};
  static constexpr Pass Adam7[] = {{8, 8, 0, 0}, {8, 8, 4, 0}, {4, 8, 0, 4}, {4, 4, 2, 0},
                                   {2, 4, 0, 2}, {2, 2, 1, 0}, {1, 2, 0, 1}};
  if (interlaced) return Adam7;
  return Whole;
}

uint PNG::columnsOf(const Pass& pass) const {
  return (width + pass.columnStep - pass.firstColumn - 1) / pass.columnStep;
}

// A pass without columns sends no rows, not even their filter bytes.
uint PNG::rowsOf(const Pass& pass) const {
  return columnsOf(pass) ? (height + pass.rowStep - pass.firstRow - 1) / pass.rowStep : 0;
}

// 0 for a colour type that does not exist.
uint PNG::samplesPerPixel() const {
  switch (colourType) {
  case ColourType::Grey:
  case ColourType::Indexed: return 1;
  case ColourType::GreyAlpha: return 2;
  case ColourType::Truecolour: return 3;
  case ColourType::TruecolourAlpha: return 4;
  }
  return 0;
}

}  // namespace kesl::Decode
