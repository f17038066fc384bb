// The chance behind a case. A seed gives the same throws with every compiler, provided that no two throws
// stand in one argument list.
#pragma once

#include <random>

#include "tests/support/images.hpp"

namespace Tests::Fuzz {

struct Dice {
  explicit Dice(uint64 seed) : engine(seed) {}

  uint below(size_t limit) { return limit ? engine() % limit : 0; }
  uint between(uint first, uint last) { return first + below(last - first + 1); }
  bool oneIn(uint count) { return below(count) == 0; }

  // Every order of magnitude up to 2^bits is as likely as the next.
  uint magnitude(uint bits) { return 1 + below(size_t(1) << below(bits + 1)); }

  const auto& among(const auto& choices) { return std::begin(choices)[below(std::size(choices))]; }

  template <typename T>
  T oneOf(std::initializer_list<T> choices) {
    return among(choices);
  }

  // Faults gather at the ends of a range, so half of these lie there.
  uint8 edgyByte() {
    return oneIn(2) ? below(256) : oneOf({0x00, 0x00, 0x01, 0x02, 0x7f, 0x80, 0xfe, 0xff, 0xff});
  }

  Bytes noise(size_t size) {
    Bytes bytes(size);
    for (uint8& value : bytes) value = engine();
    return bytes;
  }

private:
  std::mt19937_64 engine;
};

}  // namespace Tests::Fuzz
