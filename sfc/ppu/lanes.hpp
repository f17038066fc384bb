// Eight pixels side by side, in the compiler's portable vectors. The operators work lane by lane, and a
// condition is a lane of all ones or all zeros.
#pragma once

#include <bit>
#include <cstring>

#include "sfc/sfc.hpp"

namespace SuperFamicom {

constexpr uint LaneCount = 8;
using Lanes [[gnu::vector_size(2 * LaneCount)]] = uint16;

inline Lanes loadLanes(const uint16* source) {
  Lanes lanes;
  std::memcpy(&lanes, source, sizeof lanes);
  return lanes;
}

inline void storeLanes(void* target, Lanes lanes) { std::memcpy(target, &lanes, sizeof lanes); }

inline Lanes everyLane(uint16 value) { return Lanes{} + value; }
inline Lanes everyLaneIf(bool condition) { return everyLane(-condition); }

inline Lanes equal(Lanes lanes, uint16 value) { return Lanes(lanes == value); }
inline Lanes anySet(Lanes lanes, uint16 mask) { return Lanes((lanes & mask) != 0); }
inline Lanes choose(Lanes condition, Lanes yes, Lanes no) { return no ^ ((yes ^ no) & condition); }
// Where a lane has a flag of a single bit set: anySet, by moving the bit to the top and spreading it down.
inline Lanes flagSet(Lanes lanes, uint16 flag) {
  using Signed [[gnu::vector_size(sizeof lanes)]] = int16;
  return Lanes(Signed(lanes << std::countl_zero(flag)) >> 15);
}

inline bool anyLane(Lanes lanes) {
  using Halves [[gnu::vector_size(sizeof lanes)]] = uint64;
  return Halves(lanes)[0] | Halves(lanes)[1];
}

inline Lanes signedMaximum(Lanes a, Lanes b) {
  using Signed [[gnu::vector_size(sizeof a)]] = int16;
  Signed first = Signed(a), second = Signed(b);
  return Lanes(first > second ? first : second);
}

// The words of a table at eight places. Set one lane at a time, each goes into its lane as it is read, where
// a list of all eight would be gathered in memory first.
inline Lanes lookUp(const uint16* table, Lanes at) {
  Lanes found;
#pragma GCC unroll 8
  for (uint lane = 0; lane < LaneCount; lane++) found[lane] = table[at[lane]];
  return found;
}

// The eight bytes of a word, the lowest first, one to a lane.
inline Lanes widen(uint64 bytes) {
  using Halves [[gnu::vector_size(sizeof(Lanes))]] = uint64;
  using Bytes [[gnu::vector_size(sizeof(Lanes))]] = uint8;
  return Lanes(__builtin_shufflevector(Bytes(Halves{bytes, 0}), Bytes{},  //
                                       0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

// Two rows of lanes taken in turns, and sixteen lanes dealt out into two rows again.
inline Lanes zipLow(Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 0, 8, 1, 9, 2, 10, 3, 11); }
inline Lanes zipHigh(Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 4, 12, 5, 13, 6, 14, 7, 15); }
inline Lanes evenLanes(Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14); }
inline Lanes oddLanes(Lanes a, Lanes b) { return __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15); }
inline Lanes evenLanesTwice(Lanes a) { return __builtin_shufflevector(a, a, 0, 0, 2, 2, 4, 4, 6, 6); }

// Each lane's left-hand neighbour, the first one's being the last of `before`.
inline Lanes leftNeighbours(Lanes before, Lanes lanes) {
  return __builtin_shufflevector(before, Lanes{}, 7, 8, 9, 10, 11, 12, 13, 14) |
         __builtin_shufflevector(Lanes{}, lanes, 7, 8, 9, 10, 11, 12, 13, 14);
}

}  // namespace SuperFamicom
