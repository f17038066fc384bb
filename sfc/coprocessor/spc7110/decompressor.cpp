#include "sfc/coprocessor/spc7110/decompressor.hpp"

#include <algorithm>

#include "sfc/coprocessor/spc7110/spc7110.hpp"

namespace SuperFamicom {

namespace {

struct Evolution {
  uint8 probability;  // the share of the range that the less probable symbol (LPS) gets
  uint8 nextOnMps;
  uint8 nextOnLps;
};

// clang-format off
constexpr Evolution evolution[53] = {
  /*  0 */ {90,  1,  1}, {37,  2,  6}, {17,  3,  8}, { 8,  4, 10}, { 3,  5, 12},
  /*  5 */ { 1,  5, 15}, {90,  7,  7}, {63,  8, 19}, {44,  9, 21}, {32, 10, 22},
  /* 10 */ {23, 11, 23}, {17, 12, 25}, {12, 13, 26}, { 9, 14, 28}, { 7, 15, 29},
  /* 15 */ { 5, 16, 31}, { 4, 17, 32}, { 3, 18, 34}, { 2,  5, 35}, {90, 20, 20},
  /* 20 */ {72, 21, 39}, {58, 22, 40}, {46, 23, 42}, {38, 24, 44}, {31, 25, 45},
  /* 25 */ {25, 26, 46}, {21, 27, 25}, {17, 28, 26}, {14, 29, 26}, {11, 30, 27},
  /* 30 */ { 9, 31, 28}, { 8, 32, 29}, { 7, 33, 30}, { 5, 34, 31}, { 4, 35, 33},
  /* 35 */ { 4, 36, 33}, { 3, 37, 34}, { 2, 38, 35}, { 2,  5, 36}, {88, 40, 39},
  /* 40 */ {77, 41, 47}, {67, 42, 48}, {59, 43, 49}, {52, 44, 50}, {46, 45, 51},
  /* 45 */ {41, 46, 44}, {37, 24, 45}, {86, 48, 47}, {79, 49, 47}, {71, 50, 48},
  /* 50 */ {65, 51, 49}, {60, 52, 50}, {55, 43, 51},
};
// clang-format on

// Above this the two symbols are about as likely as each other, and an LPS makes them change places.
constexpr uint EvenOdds = 85;

constexpr uint64 moveToFront(uint64 list, uint value) {
  for (uint shift = 0; shift < 64; shift += 4) {
    if ((list >> shift & 0xf) != value) continue;
    return (list & ~lowBits(shift + 4)) | (list & lowBits(shift)) << 4 | value;
  }
  return list;
}

// Which one of three neighbours differs from the others, if not none or all.
constexpr uint agreement(uint a, uint b, uint c) {
  if (b == c) return a == b ? 0 : 1;
  return a == c ? 2 : a == b ? 3 : 4;
}

}  // namespace

void Decompressor::initialize(uint mode, uint origin) {
  *this = {};
  bitsPerPixel = 1 << mode;
  address = origin;
  code = fetch() << 8;
  code |= fetch();
}

void Decompressor::decode() {
  row = 0;
  for (uint pixel = 0; pixel < 8; pixel++) {
    uint colour = bitsPerPixel == 1 ? decodeMonochrome(pixel) : decodeColour();
    history = history << bitsPerPixel | colour;
    // The first byte of the row takes the highest bit of each colour.
    for (uint plane = 0; plane < bitsPerPixel; plane++) {
      setBit(row, plane * 8 + 7 - pixel, bit(colour, bitsPerPixel - 1 - plane));
    }
  }
}

// Each half of a row is coded as if it were one symbol of four bits.
uint Decompressor::decodeMonochrome(uint pixel) {
  decodeBit(pixel / 4, pixel % 4);
  return (symbols & 1) ^ earlier(16);
}

uint Decompressor::decodeColour() {
  uint a = earlier(bitsPerPixel == 2 ? 2 : 1);  // to the left
  uint b = earlier(8);                          // above
  uint c = earlier(9);                          // above and to the left
  uint64 candidates = moveToFront(moveToFront(moveToFront(order, c), b), a);
  order = moveToFront(order, a);

  uint set = agreement(a, b, c);
  for (uint position = 0; position < bitsPerPixel; position++) {
    // Of sixteen colours, the neighbours only help to tell the first few candidates apart.
    bool helps = bitsPerPixel == 2 || (position >= 2 && (symbols & lowBits(position)) < 2);
    decodeBit(helps ? set : 0, position);
  }
  return candidates >> 4 * (symbols & lowBits(bitsPerPixel)) & 0xf;
}

// Shifts one more bit into `symbols`, which holds `position` bits of this symbol so far.
void Decompressor::decodeBit(uint set, uint position) {
  Context& context = contexts[set][lowBits(position) + (symbols & lowBits(position))];
  const Evolution& entry = evolution[context.state];
  uint threshold = range - entry.probability;
  bool lps = code >= threshold << 8;
  symbols = symbols << 1 | (lps ^ context.invert);

  range = lps ? entry.probability : threshold;
  if (lps) code -= threshold << 8;
  if (lps && entry.probability > EvenOdds) context.invert ^= 1;
  if (range >= HalfRange) return;
  context.state = lps ? entry.nextOnLps : entry.nextOnMps;
  renormalise();
}

void Decompressor::renormalise() {
  while (range < HalfRange) {
    range <<= 1;
    code <<= 1;
    if (--bitsLeft) continue;
    bitsLeft = 8;
    code += fetch();
  }
}

uint8 Decompressor::fetch() { return spc7110.dataromRead(address++); }

// The pixel so many before the one being decoded.
uint Decompressor::earlier(uint distance) const {
  return history >> (distance - 1) * bitsPerPixel & lowBits(bitsPerPixel);
}

void Decompressor::Context::serialize(serializer& s) {
  s(state, invert);
  if (state >= std::size(evolution)) state = 0;
}

void Decompressor::serialize(serializer& s) {
  s(contexts, bitsPerPixel, address, bitsLeft, range, code, symbols, history, order, row);
  if (!s.loading()) return;
  if (bitsPerPixel != 2 && bitsPerPixel != 4) bitsPerPixel = 1;
  bitsLeft = std::clamp(bitsLeft, 1u, 8u);
  range = std::clamp(range, HalfRange, FullRange);
}

}  // namespace SuperFamicom
