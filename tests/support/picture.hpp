// What a test keeps of each picture to compare two runs frame by frame: a digest. A few hundred frames kept
// whole are hundreds of megabytes, and copying them into fresh pages took over a quarter of such a test.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Tests {

inline uint64_t digestOf(const std::vector<uint32_t>& picture) {
  return std::hash<std::string_view>{}({reinterpret_cast<const char*>(picture.data()), picture.size() * 4});
}

}  // namespace Tests
