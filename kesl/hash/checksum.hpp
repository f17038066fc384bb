// The two checksums of a PNG file: CRC-32 over each chunk, and Adler-32 over the pixels before compression.
#pragma once

#include <span>

#include "kesl/primitives.hpp"

namespace kesl::Hash {

constexpr uint32 crc32(std::span<const uint8> bytes) {
  uint32 crc = ~0u;
  for (uint8 data : bytes) {
    crc ^= data;
    for (uint round = 0; round < 8; round++) crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
  }
  return ~crc;
}

constexpr uint32 adler32(std::span<const uint8> bytes) {
  constexpr uint32 Modulus = 65521;
  uint32 low = 1, high = 0;
  for (uint8 data : bytes) {
    low = (low + data) % Modulus;
    high = (high + low) % Modulus;
  }
  return high << 16 | low;
}

}  // namespace kesl::Hash
