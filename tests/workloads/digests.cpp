// No work on speed may change a pixel, a sample or a byte of state. digests.txt was recorded from the plain,
// clock-by-clock machine. A change that is meant to alter the emulation records it anew, and says why:
//
//   scripts/bench --digests
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

#include "tests/workloads/workloads.hpp"

namespace Tests {
namespace {

std::vector<std::string> recorded() {
  std::ifstream file(TOVIK_SOURCE_DIR "tests/workloads/digests.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::string nameIn(const std::string& line) { return line.substr(0, line.find(' ')); }

struct Digests : testing::TestWithParam<std::string> {};

TEST_P(Digests, AreAsRecorded) {
  EXPECT_EQ(Workload(TOVIK_BUILD_DIR "tovik_libretro.so", nameIn(GetParam())).digest(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Workloads, Digests, testing::ValuesIn(recorded()), [](auto& test) {
  std::string name = nameIn(test.param);
  std::ranges::replace(name, '-', '_');
  return name;
});

}  // namespace
}  // namespace Tests
