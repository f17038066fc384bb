#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include "tests/fuzz/collector.hpp"

namespace Tests::Fuzz {
namespace {

// The allocator keeps a few freed blocks of each small size, and counts them as in use. Full, they always
// count the same.
void fillAllocatorCaches() {
  for (size_t size = 24; size <= 1032; size += 16) {
    void* volatile blocks[16];
    for (auto& block : blocks) block = std::malloc(size);
    for (auto& block : blocks) std::free(block);
  }
}

// What the process holds. Threads' stacks and mapped files are not on the heap, so mappings count as well.
struct Holdings {
  Holdings() {
    fillAllocatorCaches();
    auto usage = mallinfo2();
    heap = usage.uordblks + usage.hblkhd;
    std::ifstream("/proc/self/statm") >> mapped;
    mapped = mapped * getpagesize() - usage.arena - usage.hblkhd;
    files = std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  }

  int64 heap, mapped, files;
};

TEST(Endurance, FiveHundredGamesLeaveMemoryFlat) {
#ifdef TOVIK_SANITIZE
  GTEST_SKIP() << "the sanitizers have a heap of their own, and find leaks by themselves";
#endif
  Collector player;
  std::vector<Game> games;
  Dice dice(1);
  for (uint number = 0; number < boardCount(); number++) games.push_back(makeGame(dice, number));

  auto play = [&](Game& game) {
    Medium& medium = player.prepare(game);
    ASSERT_TRUE(player.load(player.disk.path(game.name + medium.suffix).c_str(), medium.image)) << game.name;
    player.run();
    player.core.reset();
    player.run();
    EXPECT_TRUE(player.loadState(player.saveState())) << game.name;
    player.unload();
    player.log.clear();
    player.samples.clear();
  };

  // The first rounds make what is kept for good: stacks, tables, the host's buffers.
  for (uint cycle = 0; cycle < 2 * games.size(); cycle++) play(games[cycle % games.size()]);
  Holdings before;
  for (uint cycle = 0; cycle < 500 || cycle % games.size(); cycle++) play(games[cycle % games.size()]);
  Holdings after;

  // Less than the smallest block for each cycle.
  EXPECT_LT(after.heap - before.heap, 500 * 16);
  EXPECT_LE(after.mapped, before.mapped);
  EXPECT_EQ(after.files, before.files);
  EXPECT_EQ(player.errors, "");
  std::printf("heap %ld -> %ld bytes, other mappings %ld -> %ld bytes\n", before.heap, after.heap,
              before.mapped, after.mapped);
}

}  // namespace
}  // namespace Tests::Fuzz
