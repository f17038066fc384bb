/*
 * Sizes and obtains raw storage for vectors: 5 wanted elements get 8 slots, and 2^31 + 1 get
 * UINT32_MAX.
 */
#include "kesl/vector.hpp"

#include <bit>

namespace kesl {

uint growCapacity(uint64 wanted) {
  KESL_ASSERT(wanted <= UINT32_MAX);
  uint64 power = std::bit_ceil(wanted);
  return power > UINT32_MAX ? UINT32_MAX : power;
}

void* allocate(uint64 bytes, void* block) {
  void* memory = std::realloc(block, bytes);
  KESL_ASSERT(memory);
  return memory;
}

}  // namespace kesl
