// The run of bytes in which tests keep images, files and states.
#pragma once

#include <string_view>
#include <vector>

#include "kesl/primitives.hpp"

namespace Tests {

using namespace kesl;

using Bytes = std::vector<uint8>;

inline Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// An exact fit, so that the sanitizers notice a read of even one byte too many.
inline Bytes exactCopy(const auto& bytes) { return Bytes(bytes.data(), bytes.data() + bytes.size()); }

inline Bytes part(const Bytes& bytes, uint offset, uint count) {
  return {&bytes[offset], &bytes[offset] + count};
}

}  // namespace Tests
