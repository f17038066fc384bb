// The DSPs' memories are 16 or 24 bits wide. In a file, their words lie low byte first, with no padding.
#pragma once

#include <span>

#include "kesl/vector.hpp"
#include "sfc/sfc.hpp"

namespace SuperFamicom {

template <typename Word>
constexpr uint BytesPerWord = std::is_same_v<std::remove_const_t<Word>, uint24> ? 3 : sizeof(Word);

template <typename Word, size_t Extent>
void appendWords(vector<uint8>& image, std::span<Word, Extent> words) {
  for (Word word : words) {
    for (uint index = 0; index < BytesPerWord<Word>; index++) image.append(byte(word, index));
  }
}

}  // namespace SuperFamicom
