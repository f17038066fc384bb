// Taking, restoring and spoiling the state of any one unit.
#pragma once

#include <algorithm>
#include <random>

#include "kesl/serializer.hpp"
#include "tests/support/bytes.hpp"

namespace Tests {

// A serializer made without data only counts, so this gives the length that a state needs.
uint stateSize(auto& unit) {
  serializer s;
  unit.serialize(s);
  return s.size();
}

Bytes stateOf(auto& unit) {
  serializer s(stateSize(unit));
  unit.serialize(s);
  return exactCopy(s);
}

void restore(auto& unit, const Bytes& state) {
  serializer s(state.data(), state.size());
  unit.serialize(s);
}

// `std::ref` advances the caller's own generator, so a second call spoils the unit with other
// noise.
void restoreNoise(auto& unit, std::mt19937& noise) {
  Bytes state(stateSize(unit));
  std::ranges::generate(state, std::ref(noise));
  restore(unit, state);
}

}  // namespace Tests
