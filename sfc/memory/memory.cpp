/*
 * Sizes a RAM afresh: old contents and write protection go, 0xff fills it.
 */
#include "sfc/memory/memory.hpp"

#include <algorithm>

namespace SuperFamicom {

void MappedRAM::allocate(uint size) {
  reset();
  _data = std::make_unique_for_overwrite<uint8[]>(size);
  _size = size;
  std::ranges::fill(bytes(), 0xff);
}

}  // namespace SuperFamicom
