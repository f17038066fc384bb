#include "sfc/coprocessor/sdd1/decompressor.hpp"

#include "sfc/coprocessor/sdd1/sdd1.hpp"

namespace SuperFamicom {

namespace {

// The length of a run follows the leading 1 of its code word, inverted and with its lowest bit first.
constexpr auto runCount = [] {
  std::array<uint8, 256> lengths{};
  for (uint word = 0; word < lengths.size(); word++) {
    for (uint rest = word; rest > 1; rest >>= 1) lengths[word] = lengths[word] << 1 | (~rest & 1);
  }
  return lengths;
}();

struct Evolution {
  uint8 code;
  uint8 nextOnMps;
  uint8 nextOnLps;
};

// States 1-24 are a ladder, climbed a rung at a time. A new context races up 25-32 until its first LPS.
// clang-format off
constexpr Evolution evolutionTable[33] = {
  /*  0 */ {0, 25, 25}, {0,  2,  1}, {0,  3,  1}, {0,  4,  2}, {0,  5,  3},
  /*  5 */ {1,  6,  4}, {1,  7,  5}, {1,  8,  6}, {1,  9,  7}, {2, 10,  8},
  /* 10 */ {2, 11,  9}, {2, 12, 10}, {2, 13, 11}, {3, 14, 12}, {3, 15, 13},
  /* 15 */ {3, 16, 14}, {3, 17, 15}, {4, 18, 16}, {4, 19, 17}, {5, 20, 18},
  /* 20 */ {5, 21, 19}, {6, 22, 20}, {6, 23, 21}, {7, 24, 22}, {7, 24, 23},
  /* 25 */ {0, 26,  1}, {1, 27,  2}, {2, 28,  4}, {3, 29,  8}, {4, 30, 12},
  /* 30 */ {5, 31, 16}, {6, 32, 18}, {7, 24, 22},
};
// clang-format on

}  // namespace

void SDD1Decompressor::serialize(serializer& s) {
  s(im.address, im.bitPosition);
  for (BG& generator : bg) s(generator.runLength, generator.lpsPending);
  for (PEM::Context& context : pem.contexts) s(context.state, context.mps);
  s(cm.planeMode, cm.contextMode, cm.bitCounter, cm.plane, cm.planeHistory, ol.high, ol.highPending);
  if (!s.loading()) return;

  im.bitPosition %= 8;
  for (PEM::Context& context : pem.contexts) context.state %= std::size(evolutionTable);
  cm.planeMode = PlaneMode(cm.planeMode & PlaneModeBits);
  cm.contextMode &= ContextModeBits;
}

void SDD1Decompressor::init(uint24 address) {
  *this = {};
  im = {address, HeaderLength};
  cm.init(sdd1.mmcRead(address));
}

uint8 SDD1Decompressor::IM::getCodeWord(uint length) {
  uint8 word = sdd1.mmcRead(address) << bitPosition;
  if (word & 0x80) {
    word |= sdd1.mmcRead(address + 1) >> (8 - bitPosition);
    bitPosition += length;
  }
  bitPosition++;
  address += bitPosition / 8;
  bitPosition %= 8;
  return word;
}

void SDD1Decompressor::GCD::getRunCount(IM& im, uint code, uint8& runLength, bool& lpsPending) {
  uint8 word = im.getCodeWord(code);
  lpsPending = word & 0x80;
  runLength = lpsPending ? runCount[word >> (7 - code)] : 1 << code;
}

bool SDD1Decompressor::BG::getBit(IM& im, uint code, bool& runEnded) {
  if (!runLength && !lpsPending) GCD::getRunCount(im, code, runLength, lpsPending);
  bool lps = runLength == 0;
  if (lps) lpsPending = false;
  if (!lps) runLength--;
  runEnded = !runLength && !lpsPending;
  return lps;
}

// Contexts share the generators, and only the one that draws the last symbol of a run learns from it.
bool SDD1Decompressor::PEM::getBit(Chain& chain, uint context) {
  auto& [state, mps] = contexts[context];
  const Evolution& entry = evolutionTable[state];
  bool runEnded;
  bool lps = chain.bg[entry.code].getBit(chain.im, entry.code, runEnded);
  bool value = lps != mps;
  if (runEnded) {
    if (lps && state <= 1) mps = !mps;
    state = lps ? entry.nextOnLps : entry.nextOnMps;
  }
  return value;
}

// The plane starts as the last of a tile, so that the first step leads to plane 0.
void SDD1Decompressor::CM::init(uint8 header) {
  planeMode = PlaneMode(header & PlaneModeBits);
  contextMode = header & ContextModeBits;
  plane = planeMode == TwoPlanes ? 1 : planeMode == FourPlanes ? 3 : 7;
}

bool SDD1Decompressor::CM::getBit(Chain& chain) {
  nextPlane();
  bool value = chain.pem.getBit(chain, context());
  planeHistory[plane] = planeHistory[plane] << 1 | value;
  bitCounter++;
  return value;
}

// Two planes take turns for the 128 bits that they have in a tile; then the next two follow.
void SDD1Decompressor::CM::nextPlane() {
  if (planeMode == Mode7) {
    plane = bitCounter;
    return;
  }
  plane ^= 1;
  if (bitCounter % 128) return;
  if (planeMode == EightPlanes) plane += 2;
  if (planeMode == FourPlanes) plane ^= 2;
}

// In a plane's history, bits 0 and 1 are the pixels to the left, and bits 6-8 the three above.
uint SDD1Decompressor::CM::context() const {
  constexpr uint8 Above[4] = {0xe, 0xc, 0x6, 0xc};
  constexpr uint8 Left[4] = {0x1, 0x1, 0x1, 0x3};
  uint mode = contextMode >> 4;
  uint history = planeHistory[plane];
  return (plane & 1) << 4 | (history >> 5 & Above[mode]) | (history & Left[mode]);
}

uint8 SDD1Decompressor::OL::decompress(Chain& chain) {
  uint8 low = 0;
  if (chain.cm.planeMode == Mode7) {
    for (uint index = 0; index < 8; index++) low |= chain.cm.getBit(chain) << index;
    return low;
  }
  highPending = !highPending;
  if (!highPending) return high;
  for (uint pixel = 0; pixel < 8; pixel++) {
    low = low << 1 | chain.cm.getBit(chain);
    high = high << 1 | chain.cm.getBit(chain);
  }
  return low;
}

}  // namespace SuperFamicom
