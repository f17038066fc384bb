// What the programs beside this folder should get from the firmware in it, worked out on the host.
#pragma once

#include "kesl/primitives.hpp"

namespace Tests {

using namespace kesl;

inline uint16 dspSum(int16 gain) {
  int sum = 0;
  for (uint index = 0; index < 256; index++) sum += gain * int16(index * index * 37 + 0x8123) >> 15;
  return sum;
}

inline uint24 cx4Sum() {
  uint24 sum;
  for (uint index = 0; index < 1024; index++) sum += 3 * (index * index * 1237 + 0x030201);
  return sum;
}

inline uint32 st018Sum() {
  uint32 sum = 0;
  for (uint index = 0; index < 8192; index++) sum += index * index * 29 + 0x1234;
  return sum;
}

}  // namespace Tests
