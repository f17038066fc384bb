// What every unit of the game importer shares.
#pragma once

#include <algorithm>
#include <span>
#include <string_view>

#include "kesl/primitives.hpp"
#include "kesl/string.hpp"

namespace Importer {

using namespace kesl;

// The bytes of a raw game image, or of a part of one.
using Image = std::span<const uint8>;

// Far beyond any cartridge, yet small enough to be held in memory several times over.
inline constexpr uint LargestImage = 128 << 20;

// Some copiers put a header of this size before the ROM that they dumped.
inline constexpr uint CopierHeaderSize = 512;

inline Image bytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8*>(text.data()), text.size()};
}

// Whether these exact bytes stand at an offset, which may lie anywhere.
inline bool holds(Image image, size_t offset, std::string_view bytes) {
  if (offset > image.size() || bytes.size() > image.size() - offset) return false;
  return std::ranges::equal(bytesOf(bytes), image.subspan(offset, bytes.size()));
}

inline bool oneOf(uint value, std::initializer_list<uint> candidates) {
  return std::ranges::find(candidates, value) != candidates.end();
}

}  // namespace Importer
