// The bytes that tests make their games from.
#pragma once

#include <string>

#include "tests/support/bytes.hpp"

namespace Tests {

// A file that the build made, by its path in the build folder.
Bytes built(const std::string& path);

// The image assembled from tests/<name>.s.
inline Bytes program(const std::string& name) { return built("programs/" + name + ".sfc"); }

// Bytes that tell their own offset: no two places within 16 MiB look alike for long.
Bytes pattern(uint size, uint salt = 0);

}  // namespace Tests
