/*
 * Gives memories their storage and sends each read to the handler of its address, where a cheat
 * may replace the byte.
 */
#include "gb/memory/memory.hpp"

#include <algorithm>

namespace GameBoy {

Unmapped unmapped;
Bus bus;

void Memory::allocate(uint size) {
  _data = std::make_unique<uint8[]>(size);
  _size = size;
}

void Memory::copy(const uint8* source, uint size) {
  allocate(size);
  std::copy_n(source, size, data());
}

void Memory::free() { *this = {}; }

// Overwrites every slot, so it must come before the units map themselves.
void Bus::power() { map(unmapped, 0x0000, 0xffff); }

// Both ends are included, and a later mapping replaces an earlier one.
void Bus::map(MMIO& handler, uint16 first, uint16 last) {
  std::fill(handlers + slot(first), handlers + slot(last) + 1, &handler);
}

uint8 Bus::read(uint16 address) {
  uint8 data = handlers[slot(address)]->readIO(address);
  if (!cheat) return data;
  auto replacement = cheat.find(address, data);
  return replacement ? *replacement : data;
}

}  // namespace GameBoy
