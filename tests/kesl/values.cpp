/*
 * Checks the small holders of values: function, shared_pointer, weak_pointer, any and maybe. The
 * questions are mostly about ownership: what a copy shares, when an object dies, and by which
 * destructor. CountedLink answers them by counting its own destructions in a variable of the test.
 */
#include <gtest/gtest.h>

#include "kesl/any.hpp"
#include "kesl/function.hpp"
#include "kesl/maybe.hpp"
#include "kesl/shared-pointer.hpp"

namespace Tests {
namespace {

using namespace kesl;

struct Memory {
  virtual ~Memory() = default;
  virtual uint8 read(uint24 address) = 0;
};

struct Padding {
  virtual ~Padding() = default;
};

// Padding comes first, so the Memory part does not start where the Chip does. Binding Memory::read
// to a Chip pointer has to adjust the address, or the call would go through the wrong table.
struct Chip : Padding, Memory {
  uint8 read(uint24 address) override { return base + address; }
  uint8 base = 0;
};

TEST(Function, AMemberIsCalledOnTheLiveObjectThroughItsOverride) {
  Chip chip;
  function<uint8(uint24)> readers[] = {{&Memory::read, &chip}, bindMember<&Memory::read>(&chip)};
  // Set after binding: the result 0x12 shows that the readers hold the chip's address and no copy
  // of it.
  chip.base = 0x10;
  for (auto& reader : readers) {
    auto copy = reader;
    reader.reset();
    EXPECT_FALSE(reader);
    EXPECT_EQ(copy(2), 0x12);
  }
}

TEST(Function, ACopyHasItsOwnCapturedState) {
  function<int()> counter = [count = 0]() mutable { return ++count; };
  counter();
  // The count is 1 at this point. The copy goes on from there to 2, while the original reaches 3
  // on its own.
  function<int()> copy = counter;
  counter();
  EXPECT_EQ(copy(), 2);
  EXPECT_EQ(counter(), 3);
}

TEST(Function, ANullPlainFunctionIsEmpty) {
  int (*plain)(int) = nullptr;
  EXPECT_FALSE(function<int(int)>(plain));
  plain = [](int value) { return -value; };
  EXPECT_EQ(function<int(int)>(plain)(3), -3);
}

// Has no virtual destructor, so a plain delete through Link would not properly destroy a
// CountedLink. The pointer must remember the type it was made with.
struct Link {
  shared_pointer<Link> next;
};

struct CountedLink : Link {
  explicit CountedLink(int& destroyed) : destroyed(destroyed) {}
  ~CountedLink() { destroyed++; }
  int& destroyed;
};

TEST(SharedPointer, TheLastHolderDestroysTheObjectAsItWasMade) {
  int destroyed = 0;
  shared_pointer<CountedLink> derived = new CountedLink(destroyed);
  shared_pointer<Link> base = derived;
  derived.reset();
  EXPECT_EQ(destroyed, 0);
  base.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(SharedPointer, MayBeAssignedAPointerThatItsOwnObjectHolds) {
  int destroyed = 0;
  shared_pointer<Link> link = new CountedLink(destroyed);
  link->next = new CountedLink(destroyed);
  // Letting go of the first link also destroys its next, the very pointer being assigned. The new
  // object must be held before the old one is released.
  link = link->next;
  EXPECT_EQ(destroyed, 1);
  link = std::move(link->next);
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(link);
}

TEST(SharedPointer, ADeleterTakesThePlaceOfDelete) {
  int releases = 0;
  shared_pointer<int> first(&releases, [](int* count) { ++*count; });
  shared_pointer<int> second = first;
  first.reset();
  EXPECT_EQ(releases, 0);
  second.reset();
  EXPECT_EQ(releases, 1);
}

TEST(SharedPointer, AWeakReferenceOutlivesTheObjectWithoutKeepingIt) {
  int destroyed = 0;
  shared_pointer<Link> owner = new CountedLink(destroyed);
  weak_pointer<Link> watcher = owner;
  EXPECT_TRUE(watcher.acquire() == owner);
  weak_pointer<Link> copy = watcher;
  owner.reset();
  EXPECT_EQ(destroyed, 1);
  // The object is already dead here, but the shared count must last until the final weak reference
  // is gone, as copy still asks it.
  watcher.reset();
  EXPECT_FALSE(copy.acquire());
}

TEST(Any, KnowsTheTypeOfWhatItHolds) {
  any value;
  EXPECT_TRUE(value.is<void>());
  value = true;
  const any copy = value;
  // Assigning another bool reuses the storage, so this address stays valid until a value of a
  // different type arrives.
  const bool* holder = &value.get<bool>();
  value = false;
  EXPECT_EQ(&value.get<bool>(), holder);
  EXPECT_FALSE(value.get<bool>());
  EXPECT_TRUE(copy.get<bool>());
  value = 1;
  EXPECT_FALSE(value.is<bool>());
  value = copy;
  EXPECT_TRUE(value.is<bool>());
}

TEST(AssertionDeathTest, ReadingWhatIsNotThereIsFatalInEveryBuild) {
  EXPECT_DEATH(maybe<uint>().get(), "maybe.hpp:[0-9]+: get: .*_valid");
  EXPECT_DEATH(maybe<uint&>().get(), "get: .*_value");
  // The value held is an int, and get does not convert it.
  EXPECT_DEATH(any(1).get<bool>(), "assertion failed");
}

}  // namespace
}  // namespace Tests
