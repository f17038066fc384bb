// The first few rounds of each target. A round has one case for every board.
#include <gtest/gtest.h>

#include "tests/fuzz/games.hpp"
#include "tests/fuzz/targets.hpp"

namespace Tests::Fuzz {
namespace {

constexpr uint Rounds = 3, Shares = 8;

struct Fuzzing : testing::TestWithParam<uint> {
  void runShare(void (*attack)(uint64)) {
    for (uint number = GetParam(); number < Rounds * boardCount(); number += Shares) {
      std::printf("case %u\n", number);
      std::fflush(stdout);
      attack(number);
    }
  }
};

TEST_P(Fuzzing, NoDownloadDoesHarm) { runShare(attackLoading); }
TEST_P(Fuzzing, NoProgramDoesHarm) { runShare(attackWithPrograms); }
TEST_P(Fuzzing, NoStateDoesHarm) { runShare(attackWithStates); }

INSTANTIATE_TEST_SUITE_P(, Fuzzing, testing::Range(0u, Shares));

}  // namespace
}  // namespace Tests::Fuzz
