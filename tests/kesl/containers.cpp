/*
 * Checks the library's vector, queue, set and map. The vector is run against a `std::deque`
 * through thousands of random edits, and the tests after that pin down its capacities, aliasing,
 * growth and sorting. The queue is taken round its ring, the red-black tree of the set is
 * inspected after every insertion, and the map is followed through replacement, moving and
 * clearing.
 */
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <random>

#include "kesl/map.hpp"
#include "kesl/queue.hpp"
#include "kesl/set.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"

namespace Tests {
namespace {

using namespace kesl;

// Puts a vector and a standard container through the same random edits.
template <typename T>
void compareWithDeque(T (*make)(uint)) {
  // The default seed makes every run go through the same edits, so a failing step can be repeated.
  std::minstd_rand random;
  vector<T> tested;
  std::deque<T> model;
  for (uint step = 0; step < 3000; step++) {
    T value = make(step);
    uint size = model.size();
    uint count = random() % 40;
    switch (random() % 5) {
    case 0:
      tested.append(value);
      model.push_back(value);
      break;
    case 1:
      // The result tells whether the size changed.
      ASSERT_EQ(tested.resizeRight(count, value), count != size);
      model.resize(count, value);
      break;
    case 2:
      ASSERT_EQ(tested.resizeLeft(count, value), count != size);
      while (model.size() > count) model.pop_front();
      while (model.size() < count) model.push_front(value);
      break;
    case 3: {
      uint offset = random() % (size + 1);
      tested.remove(offset, count % 4);
      // The vector is given the full count even near its end, and must stop there by itself. The
      // model needs the clamp, since erasing past its end is undefined.
      model.erase(model.begin() + offset, model.begin() + std::min(size, offset + count % 4));
      break;
    }
    case 4:
      // The source is the vector that grows, so it must append the old items once and not chase
      // its own end.
      tested.appendAll(tested);
      for (uint index = 0; index < size; index++) model.push_back(model[index]);
      break;
    }
    ASSERT_TRUE(std::equal(tested.begin(), tested.end(), model.begin(), model.end())) << "step " << step;
  }
}

TEST(Vector, EditsAtBothEndsAgreeWithAStandardContainer) {
  compareWithDeque<uint8>([](uint step) { return uint8(step); });
  // Strings own resources, so this run also covers construction and destruction of items, which
  // bytes do not need.
  compareWithDeque<string>([](uint step) { return hex(step, 40); });
}

TEST(Vector, GrowsByPowersOfTwoAndKeepsItsLeftSlack) {
  vector<int> values;
  EXPECT_TRUE(values.reserveRight(5));
  // Room for 5 was rounded up to 8, so 8 already fit.
  EXPECT_FALSE(values.reserveRight(8));
  values.resizeRight(8);

  const int* second = &values[1];
  values.remove(0);
  // Removing the first item moves nothing: its place becomes slack on the left.
  EXPECT_EQ(values.data(), second);
  // Seven items and two more need 9 places, which rounds up to 16; the one slack place on the left
  // is added to that.
  EXPECT_EQ(values.append(1).append(2).capacity(), 1u + 16);
  // The nine items and the slack place already make 10.
  EXPECT_FALSE(values.reserveLeft(10));
  // A copy takes no slack along.
  EXPECT_EQ(vector<int>(values).capacity(), 9u);
}

// The next power of two after 0x80000001 is 2^32, which 32 bits cannot hold, so the capacity stops
// at the largest value.
TEST(Vector, HugeCapacitiesDoNotWrap) {
  EXPECT_EQ(growCapacity(0x8000'0000), 0x8000'0000u);
  EXPECT_EQ(growCapacity(0x8000'0001), 0xffff'ffffu);
}

TEST(Vector, AnArgumentMayLiveInsideTheVector) {
  const string text = hex(1, 40);
  vector<string> texts{text};
  // The argument refers to an item of the storage that may be replaced during the call, so it must
  // still be readable when the new items are made.
  texts.append(texts[0]).resizeRight(5, texts[0]);
  texts.resizeLeft(9, texts[4]);
  for (const string& item : texts) EXPECT_EQ(item, text);

  struct Tree {
    vector<Tree> branches;
  } tree;
  // Gives the root one branch, that branch two, and the second of those three.
  tree.branches(0).branches(1).branches(2);
  // The source lies inside the items that the assignment replaces. Releasing these first would
  // destroy it before it is taken over.
  tree.branches = tree.branches[0].branches;
  EXPECT_EQ(tree.branches.size(), 2u);
  tree.branches = std::move(tree.branches[1].branches);
  EXPECT_EQ(tree.branches.size(), 3u);
}

TEST(Vector, CallingItGrowsItToHoldTheIndex) {
  vector<int> values{5};
  // The gap at index 1 is filled with a default value, 0.
  values(2) = 7;
  EXPECT_EQ(values(0), 5);
  EXPECT_EQ(values, (vector<int>{5, 0, 7}));
}

TEST(Vector, SortingIsStableAtEveryLength) {
  for (uint count : {0, 2, 63, 64, 301}) {
    vector<std::pair<uint, uint>> pairs;
    // Seven keys repeat over the indices. Sorting the pairs as a whole orders equal keys by index,
    // which is just what a stable sort by key must leave.
    for (uint index = 0; index < count; index++) pairs.append({(index * 5 + 6) % 7, index});
    auto expected = pairs;
    std::sort(expected.begin(), expected.end());
    pairs.sort([](auto& left, auto& right) { return left.first < right.first; });
    EXPECT_EQ(pairs, expected);
  }
}

TEST(Queue, WrapsAndLooksEmptyWhenFilledToItsCapacity) {
  queue<double> ring;
  ring.resize(4);
  // Three values a round in a ring of four: the second round uses places 3, 0 and 1, and so wraps.
  for (int value = 0; value < 9; value += 3) {
    for (int offset : {0, 1, 2}) ring.write(value + offset);
    queue<double> copy = ring;
    for (int offset : {0, 1, 2}) {
      ASSERT_TRUE(ring.pending());
      EXPECT_EQ(ring.read(), value + offset);
      EXPECT_EQ(copy.read(), value + offset);
    }
    EXPECT_FALSE(ring.pending() || copy.pending());
  }
  // The fourth write brings the write position back to the read position, which looks the same as
  // an empty ring.
  for (int value = 0; value < 4; value++) ring.write(value);
  EXPECT_FALSE(ring.pending());
}

// The number of black nodes on every path down from a node, whose subtree is checked on the way.
uint blackHeight(const set<uint>::node_t* node, bool underRed) {
  if (!node) return 0;
  // A red node must not have a red child. Calling this with `underRed` set for the root also
  // requires a black root.
  EXPECT_FALSE(underRed && node->red);
  uint height = blackHeight(node->link[0], node->red);
  EXPECT_EQ(blackHeight(node->link[1], node->red), height);
  return height + !node->red;
}

TEST(Set, StaysBalancedWhateverTheOrderOfInsertion) {
  constexpr uint Count = 211;
  // 211 is prime, so each stride reaches all values: 1 in rising order, 210 in falling order after
  // 0, the others scattered. The second half of the insertions repeats the first and must add
  // nothing.
  for (uint stride : {1u, Count - 1, 37u, 100u}) {
    set<uint> values;
    for (uint index = 0; index < 2 * Count; index++) {
      values.insert(index * stride % Count);
      blackHeight(values.root(), true);
    }
    EXPECT_EQ(values.size(), Count);
    // The last value, 211, was not inserted and must not be found.
    for (uint value = 0; value <= Count; value++) EXPECT_EQ(bool(values.find(value)), value < Count);
  }
}

TEST(Map, AKeyHoldsItsLatestValueUntilTheMapIsCleared) {
  map<string, vector<uint8>> files;
  files.insert("program.rom", {1});
  files.insert("save.ram", {2});
  files.insert("program.rom", {3, 4});
  // `find` gives access to the stored value itself, so the change must show up after the move.
  files.find("save.ram")->append(5);

  auto moved = std::move(files);
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_EQ(*moved.find("program.rom"), (vector<uint8>{3, 4}));
  EXPECT_EQ(*moved.find("save.ram"), (vector<uint8>{2, 5}));
  EXPECT_FALSE(moved.find("save"));
  moved.reset();
  EXPECT_FALSE(moved.find("save.ram"));
}

}  // namespace
}  // namespace Tests
