// What memories and registers hold at power-on: a PCG32 generator (XSH RR) behind an entropy switch.
#pragma once

#include <bit>

#include "emulator/emulator.hpp"

namespace Emulator {

struct Random {
  enum class Entropy : uint32 {
    None,  // zeros
    Low,   // stripes with rare bit errors, as real RAM comes up
    High,  // independent bytes
  };

  void setEntropy(Entropy entropy) { _entropy = entropy; }
  void seed(uint32 value);

  uint64 operator()() { return bias(0); }
  // A draw, or `fallback` when there is no entropy.
  uint64 bias(uint64 fallback) { return _entropy == Entropy::None ? fallback : draw(); }
  void array(uint8* data, uint size);

  void serialize(serializer& s) { s(_entropy, _state, _increment); }

private:
  static constexpr uint64 Multiplier = 6364136223846793005;

  static uint32 output(uint64 state) {
    return std::rotr(uint32((state >> 18 ^ state) >> 27), int(state >> 59));
  }
  uint64 successor(uint64 state) const { return state * Multiplier + _increment; }

  uint64 draw() {
    uint64 first = _state;
    // Both steps in one multiplication, so that the next draw need not wait for the step between.
    _state = first * (Multiplier * Multiplier) + successor(_increment);
    return uint64(output(first)) << 32 | output(successor(first));
  }

  void fillWithStripes(uint8* data, uint size);

  Entropy _entropy = Entropy::High;
  uint64 _state = 0;
  uint64 _increment = 0;
};

}  // namespace Emulator
