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

// Subtracting 1 from every nibble finds the lowest that is zero, and so the first that matches.
constexpr uint64 moveToFront(uint64 list, uint value) {
  constexpr uint64 Ones = 0x1111111111111111;
  uint64 differences = list ^ value * Ones;
  uint64 matches = (differences - Ones) & ~differences & Ones << 3;
  if (!matches) return list;
  uint64 moved = matches ^ (matches - 1);
  return (list & ~moved) | (list << 4 & moved) | value;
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

[[gnu::flatten]] void Decompressor::decode() {
  switch (bitsPerPixel) {
  case 1: return decodeRow<1>();
  case 2: return decodeRow<2>();
  default: return decodeRow<4>();
  }
}

template <uint Depth>
void Decompressor::decodeRow() {
  uint32 planes = 0;
  for (uint pixel = 0; pixel < 8; pixel++) {
    uint colour = Depth == 1 ? decodeMonochrome(pixel) : decodeColour<Depth>();
    history = history << Depth | colour;
    // The first byte of the row takes the highest bit of each colour.
    planes <<= 1;
    for (uint plane = 0; plane < Depth; plane++) planes |= bit(colour, Depth - 1 - plane) << plane * 8;
  }
  row = planes;
}

// Each half of a row is coded as if it were one symbol of four bits.
uint Decompressor::decodeMonochrome(uint pixel) {
  decodeBit(pixel / 4, pixel % 4);
  return (symbols & 1) ^ earlier<1>(16);
}

template <uint Depth>
uint Decompressor::decodeColour() {
  uint a = earlier<Depth>(Depth == 2 ? 2 : 1);  // to the left
  uint b = earlier<Depth>(8);                   // above
  uint c = earlier<Depth>(9);                   // above and to the left
  uint64 candidates = moveToFront(moveToFront(moveToFront(order, c), b), a);
  order = moveToFront(order, a);

  uint set = agreement(a, b, c);
  for (uint position = 0; position < Depth; position++) {
    // Of sixteen colours, the neighbours only help to tell the first few candidates apart.
    bool helps = Depth == 2 || (position >= 2 && (symbols & lowBits(position)) < 2);
    decodeBit(helps ? set : 0, position);
  }
  return candidates >> 4 * (symbols & lowBits(Depth)) & 0xf;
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

[[gnu::noinline]] uint8 Decompressor::fetch() { return spc7110.dataromRead(address++); }

// The pixel so many before the one being decoded.
template <uint Depth>
uint Decompressor::earlier(uint distance) const {
  return history >> (distance - 1) * Depth & lowBits(Depth);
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
