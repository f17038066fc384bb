/*
 * Seeds the generator and fills memory by entropy level. Without entropy a fill takes no draws, so
 * it leaves the state as it was.
 */
#include "emulator/random.hpp"

#include <algorithm>

namespace Emulator {

void Random::seed(uint32 value) {
  // Set first, because successor() adds it in both steps below.
  _increment = 1;
  _state = successor(successor(0) + value);
}

void Random::array(uint8* data, uint size) {
  if (_entropy == Entropy::None) return std::fill(data, data + size, 0);
  if (_entropy == Entropy::Low) return fillWithStripes(data, size);
  std::generate_n(data, size, [this] { return uint8(draw()); });
}

// One low address bit chooses between two values and one high address bit inverts them.
void Random::fillWithStripes(uint8* data, uint size) {
  uint lobit = draw() & 3;
  // From 8 to 14. With lobit 2 and hibit 9, the values alternate every 4 bytes and invert every
  // 512.
  uint hibit = lobit + 8 + (draw() & 3);
  uint8 lovalue = draw();
  uint8 hivalue = draw();
  if ((draw() & 3) == 0) lovalue = 0;
  if ((draw() & 1) == 0) hivalue = ~lovalue;

  for (uint address = 0; address < size; address++) {
    uint8 value = bit(address, lobit) ? lovalue : hivalue;
    if (bit(address, hibit)) value = ~value;
    if (draw() % 512 == 0) value ^= 1 << (draw() & 7);
    if (draw() % 2048 == 0) value ^= 1 << (draw() & 7);
    data[address] = value;
  }
}

}  // namespace Emulator
