// Compressors for the S-DD1 and the SPC7110. They share nothing with the chips' code, not even a table, and
// work on whole pictures where the chips use shift registers.
#pragma once

#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "tests/support/images.hpp"

namespace Tests {

// The probability states that an encoder has left, and whether by the less probable symbol.
using Transitions = std::set<std::pair<uint, bool>>;

// Values below `limit`, mostly 0; the seed decides how seldom they are not.
inline Bytes speckles(uint count, uint limit, uint seed) {
  std::mt19937 dice(seed);
  Bytes values(count);
  // From 1 to 512: seed 3 gives 8, so about one value in eight is drawn below `limit`, and seed 10
  // starts again at 1, where each value is drawn. The generator's sequence is fixed by the
  // standard, so a seed gives the same bytes everywhere.
  uint rarity = 1 << seed % 10;
  for (uint8& value : values) value = dice() % rarity ? 0 : dice() % limit;
  return values;
}

// From a text of '0' and '1'.
inline Bytes packBits(const std::string& text) {
  // At least one 0 byte follows the text, so a decoder that reads ahead finds zeros.
  Bytes bytes(text.size() / 8 + 2);
  for (uint index = 0; index < text.size(); index++)
    bytes[index / 8] |= (text[index] - '0') << (7 - index % 8);
  return bytes;
}

// Codes each bit as a hit or a miss against its context's likely value and counts hits in runs.
// Contexts whose states have the same order share a run. A code word belongs where its run begins
// though its content is known when the run ends, so words are kept apart and joined last. A run
// still open then keeps its "0", which promises a full run; the surplus hits lie past the data.
struct Sdd1Encoder {
  Bytes encode(const Bytes& data, uint planeMode, uint contextMode) {
    words = {""};
    for (bool flag : {planeMode & 2, planeMode & 1, contextMode & 2, contextMode & 1}) words[0] += "01"[flag];
    runs = {};
    contexts = {};
    std::vector<bool> planes[8];
    // Bits before the plane's start count as 0. Plane 1 in mode 1 with earlier bits 1, 0, 1 gives
    // context 1, 3, 6, then 13.
    auto put = [&](uint plane, bool value) {
      // The context is the plane's parity and some of its earlier bits, by their distance.
      static const std::vector<uint> Distances[] = {{1, 7, 8, 9}, {1, 8, 9}, {1, 7, 8}, {1, 2, 8, 9}};
      auto& past = planes[plane];
      uint context = plane % 2;
      for (uint back : Distances[contextMode])
        context = context * 2 + (back <= past.size() && past.end()[-int(back)]);
      code(contexts[context], value);
      past.push_back(value);
    };
    // Bytes are taken in pairs, so the data must have an even length.
    for (uint offset = 0; offset < data.size(); offset += 2) {
      for (uint index = 0; index < 16; index++) {
        if (planeMode == 3) {
          put(index % 8, data[offset + index / 8] >> index % 8 & 1);
        } else {
          // The pair of planes changes every 16 bytes: in mode 1, offset 48 gives 48 / 16 % 4 * 2
          // = 6, so its two bytes feed planes 6 and 7 in turn, highest bit first.
          uint pairs = std::array{1, 4, 2}[planeMode];
          put(offset / 16 % pairs * 2 + index % 2, data[offset + index % 2] >> (7 - index / 2) & 1);
        }
      }
    }
    std::string text;
    for (auto& word : words) text += word;
    return packBits(text);
  }

  // Not cleared by `encode`, so it gathers over several calls.
  Transitions transitions;

private:
  struct Context {
    uint state = 0;
    bool likely = false;
  };

  struct Run {
    uint word = 0;  // its place in the stream, which is taken as it begins
    uint length = 0;
  };

  void code(Context& context, bool value) {
    uint& state = context.state;
    // A run of order n is full at 2^n hits. States 1 to 16 give orders 0 to 3, 17 to 24 give 4 to
    // 7, and 25 to 32 give 0 to 7.
    uint order = state == 0 ? 0 : state <= 16 ? (state - 1) / 4 : state <= 24 ? (state - 9) / 2 : state - 25;
    Run& run = runs[order];
    // Place 0 holds the mode bits, so 0 can mean that no run is open.
    if (!run.word) {
      run.word = words.size();
      words.push_back("0");
    }
    bool miss = value != context.likely;
    if (!miss && ++run.length < 1u << order) return;
    if (miss) {
      words[run.word] = "1";
      // The hits before the miss, inverted and lowest bit first: one hit at order 2 makes "101".
      for (uint index = 0; index < order; index++) words[run.word] += "10"[run.length >> index & 1];
    }
    run = {};
    // Must come before the state changes, as it records the state being left. A hit that doesn't
    // fill its run returns earlier and moves no state.
    transitions.insert({state, miss});
    if (miss && state < 2) context.likely ^= 1;
    if (state == 0) {
      state = 25;
    } else if (miss) {
      state = state < 25 ? std::max(state - 1, 1u) : std::array{1, 2, 4, 8, 12, 16, 18, 22}[state - 25];
    } else {
      state = state == 24 || state == 32 ? 24 : state + 1;
    }
  }

  std::vector<std::string> words;
  std::array<Run, 8> runs;
  std::array<Context, 32> contexts;
};

// An arithmetic coder over the interval from `low` to `low + width`. Pixels become ranks in a list
// of recent colours, so that likely colours give small numbers. A pixel must be below 2^depth, or
// its rank may not fit the bits written.
struct Spc7110Encoder {
  // Of pixels in reading order, eight to a row.
  Bytes encode(const Bytes& pixels, uint depth) {
    low.assign(8, '0');
    width = 256;
    contexts.clear();
    Bytes recent = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    auto promote = [](Bytes& list, uint8 colour) {
      std::erase(list, colour);
      list.insert(list.begin(), colour);
    };
    uint tree = 1;  // a 1, then the bits of this symbol so far
    auto put = [&](uint set, bool value) {
      code(contexts[{set, tree}], value);
      tree = tree * 2 + value;
    };
    for (uint index = 0; index < pixels.size(); index++) {
      auto back = [&](uint distance) -> uint8 { return distance <= index ? pixels[index - distance] : 0; };
      // At depth 1 four pixels share one tree; otherwise a pixel has its own.
      if (depth > 1 || index % 4 == 0) tree = 1;
      if (depth == 1) {
        put(index / 4 % 2, back(0) != back(16));
        continue;
      }
      uint8 a = back(depth == 2 ? 2 : 1), b = back(8), c = back(9);
      uint set = a == b && b == c ? 0 : b == c ? 1 : a == c ? 2 : a == b ? 3 : 4;
      // Promoted in the order c, b, a, the left neighbour ends up first. With a = 3, b = 0, c = 5
      // on the starting list this gives 3, 0, 5, 1, 2, 4 and so on, and a pixel of 5 has rank 2.
      // `recent` itself takes in just a, and after the copy.
      Bytes list = recent;
      for (uint8 colour : {c, b, a}) promote(list, colour);
      promote(recent, a);
      uint rank = std::find(list.begin(), list.end(), back(0)) - list.begin();
      for (uint place = depth; place--;) {
        // At depth 4 the neighbours matter just for the third bit of ranks below 8 and the last
        // bit of ranks below 4.
        bool early = tree == 4 || tree == 5 || tree == 8 || tree == 9;
        put(depth == 2 || early ? set : 0, rank >> place & 1);
      }
    }
    // Zeros added behind the bottom of the interval leave its value as it is, so the padding does
    // no harm.
    return packBits(low);
  }

  // The same pixels as the chip delivers them.
  static Bytes tiles(const Bytes& pixels, uint depth) {
    Bytes bytes(pixels.size() * depth / 8);
    for (uint index = 0; index < pixels.size(); index++) {
      for (uint plane = 0; plane < depth; plane++) {
        uint row = index / 8 % 8;
        // At depth 4, pixel 75 is in tile 1, row 1; its plane 2 goes to byte 32 + 2 + 16 = 50, bit
        // 4. Planes 2 and 3 start 16 bytes in, so depth 4 needs whole tiles of 64 pixels.
        uint place = depth == 1 ? row : row * 2 + std::array{0, 1, 16, 17}[plane];
        bytes[index / 64 * 8 * depth + place] |= (pixels[index] >> (depth - 1 - plane) & 1)
                                                 << (7 - index % 8);
      }
    }
    return bytes;
  }

  Transitions transitions;

private:
  struct Context {
    uint state = 0;
    bool likely = false;
  };

  void code(Context& context, bool value) {
    static constexpr uint8 Shares[53] = {90, 37, 17, 8,  3,  1,  90, 63, 44, 32, 23, 17, 12, 9,  7,  5,  4, 3,
                                         2,  90, 72, 58, 46, 38, 31, 25, 21, 17, 14, 11, 9,  8,  7,  5,  4, 4,
                                         3,  2,  2,  88, 77, 67, 59, 52, 46, 41, 37, 86, 79, 71, 65, 60, 55};
    static constexpr uint8 AfterMiss[53] = {1,  6,  8,  10, 12, 15, 7,  19, 21, 22, 23, 25, 26, 28,
                                            29, 31, 32, 34, 35, 20, 39, 40, 42, 44, 45, 46, 25, 26,
                                            26, 27, 28, 29, 30, 31, 33, 33, 34, 35, 36, 39, 47, 48,
                                            49, 50, 51, 44, 45, 47, 47, 48, 49, 50, 51};
    static const std::map<uint, uint> EndsOfChains = {{5, 5}, {18, 5}, {38, 5}, {46, 24}, {52, 43}};
    uint& state = context.state;
    uint share = Shares[state];
    bool miss = value != context.likely;
    width -= share;
    if (miss) {
      // A miss takes the top of the interval, so the rest is added to `low`, with carries running
      // back through the digits already written. The interval never leaves its first bounds, so
      // the carry ends before the text does.
      for (uint carry = width, place = low.size(); carry; carry /= 2) {
        carry += low[--place] - '0';
        low[place] = "01"[carry % 2];
      }
      width = share;
      if (share > 85) context.likely ^= 1;
    }
    // The state moves just when the width must be renewed. From 256 with share 90, a first hit
    // leaves 166 and returns; a second leaves 76 and goes on.
    if (width >= 128) return;
    transitions.insert({state, miss});
    state = miss ? AfterMiss[state] : EndsOfChains.contains(state) ? EndsOfChains.at(state) : state + 1;
    // A doubling of the width is one more binary digit: 37 becomes 74, then 148, and `low` gains
    // two zeros.
    for (; width < 128; width *= 2) low += '0';
  }

  std::string low;  // the bottom of the interval, in binary
  uint width = 0;
  std::map<std::pair<uint, uint>, Context> contexts;
};

}  // namespace Tests
