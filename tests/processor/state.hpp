// Taking, restoring and spoiling the state of any core.
#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include "processor/processor.hpp"

namespace Processor {

using State = std::vector<uint8>;

// A serializer made without a size measures the state, and the second pass fills a buffer of that
// size.
State stateOf(auto& core) {
  serializer sizing;
  core.serialize(sizing);
  serializer s(sizing.size());
  core.serialize(s);
  return {s.data(), s.data() + s.size()};
}

void restore(auto& core, const State& state) {
  serializer s(state.data(), state.size());
  core.serialize(s);
}

void restoreNoise(auto& core, std::mt19937& noise) {
  State state = stateOf(core);
  // std::ref lets the caller's generator advance, where a copy would repeat the same noise.
  std::ranges::generate(state, std::ref(noise));
  restore(core, state);
}

}  // namespace Processor
