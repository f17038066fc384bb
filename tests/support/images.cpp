/*
 * Reads files from the build folder, failing the test if nothing comes back, and computes
 * repeatable filler bytes.
 */
#include "tests/support/images.hpp"

#include <gtest/gtest.h>

#include "kesl/file.hpp"

namespace Tests {

Bytes built(const std::string& path) {
  auto bytes = file::read(string{TOVIK_BUILD_DIR, path});
  EXPECT_FALSE(bytes.empty()) << path << " was not built";
  return {bytes.begin(), bytes.end()};
}

// Without salt, offsets 0, 1 and 2 give 0x00, 0x9e and 0x3c.
Bytes pattern(uint size, uint salt) {
  Bytes bytes(size);
  for (uint offset = 0; offset < size; offset++)
    bytes[offset] = ((offset + salt) * 0x9e3779b1 >> 24) ^ offset >> 16;
  return bytes;
}

}  // namespace Tests
