/*
 * Switches between two contexts and checks that a new one first runs when it is entered, that
 * values held across a switch survive it, and that an entry function which returns ends the
 * process.
 */
#include "swick/swick.hpp"

#include <gtest/gtest.h>

namespace Tests {
namespace {

void* host;
unsigned long total;

// Keeps more values alive across the switch than there are callee-saved registers.
[[gnu::noinline]] unsigned long sumAcrossSwitch(void* next, unsigned long seed) {
  // Being volatile, it is read seven times, so the compiler must keep seven separate values.
  volatile unsigned long source = seed;
  unsigned long a = source, b = source, c = source, d = source, e = source, f = source, g = source;
  co_switch(next);
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g;
}

TEST(Swick, ContextsStartWhenFirstEnteredAndKeepTheirRegisters) {
  host = co_active();
  total = 0;
  void* context = co_create(64 * 1024, [] {
    EXPECT_NE(co_active(), host);
    EXPECT_EQ(uintptr_t(__builtin_frame_address(0)) % 16, 0u);
    for (total = 1;;) total += sumAcrossSwitch(host, 1000);
  });
  EXPECT_EQ(sumAcrossSwitch(host, 1), 28u);
  EXPECT_EQ(total, 0u);
  EXPECT_EQ(sumAcrossSwitch(context, 2), 56u);
  EXPECT_EQ(total, 1u);
  EXPECT_EQ(sumAcrossSwitch(context, 3), 84u);
  // The sum left suspended by the last switch finishes now: 1 + 28 * 1000.
  EXPECT_EQ(total, 28001u);
  EXPECT_EQ(co_active(), host);
  co_delete(context);
}

TEST(SwickDeathTest, AnEntryFunctionThatReturnsIsFatal) {
  EXPECT_DEATH(co_switch(co_create(64 * 1024, [] {})), "crash.*0");
}

}  // namespace
}  // namespace Tests
