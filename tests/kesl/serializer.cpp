/*
 * Pins the arithmetic of the odd-width integers and the byte format that the serializer makes of
 * them. One serialize method serves for measuring, saving and loading; how the serializer was
 * constructed decides which of them happens. Unit holds a sample of the supported kinds of value,
 * and save() runs the measuring and the saving pass over it. The later tests cover the ends of the
 * buffer and work done directly in the caller's bytes.
 */
#include "kesl/serializer.hpp"

#include <gtest/gtest.h>
#include <span>
#include <vector>

#include "kesl/primitives.hpp"
#include "kesl/vector.hpp"

namespace Tests {
namespace {

using namespace kesl;

static_assert(std::is_trivially_copyable_v<uint24> && std::is_trivially_copyable_v<Integer<11>>);

TEST(BitWidths, EveryStoreOfANaturalWraps) {
  // 0x3ffff has 18 bits, so the store keeps 0x1ffff. Only stores wrap: address + 1 further down is
  // a plain sum and reaches 0x20000.
  uint17 address = 0x3ffff;
  EXPECT_EQ(address++, 0x1ffffu);
  EXPECT_EQ(address, 0u);
  EXPECT_EQ(--address, 0x1ffffu);
  EXPECT_EQ(address + 1, 0x20000u);
  EXPECT_EQ(address <<= 4, 0x1fff0u);
  EXPECT_EQ(address += -0x1fff1, 0x1ffffu);
  EXPECT_EQ(Natural<64>(-1), UINT64_MAX);
}

TEST(BitWidths, EveryStoreOfAnIntegerExtendsItsSign) {
  // 0x3ff is 1023, the largest 11-bit value. One more sets the sign bit and reads as -1024; later
  // 128 * 12 = 1536 becomes 1536 - 2048 = -512.
  Integer<11> value = 0x3ff;
  EXPECT_EQ(++value, -1024);
  EXPECT_EQ(value >>= 2, -256);
  EXPECT_EQ(value /= -2, 128);
  EXPECT_EQ(value *= 12, -512);
  EXPECT_EQ(signExtend<24>(0x1ffffff), -1);
  EXPECT_EQ(saturate<16>(32768), 32767);
  EXPECT_EQ(saturate<16>(-32769), -32768);
}

TEST(BitWidths, AVariadicRegisterKeepsItsOwnWidth) {
  VariadicNatural wide, narrow;
  wide = 0x12345;
  narrow.resize(11);
  // Assignment copies the value and not the width: narrow keeps its 11 bits, and 0x12345 & 0x7ff
  // is 0x345.
  narrow = wide;
  EXPECT_EQ(narrow, 0x345u);
  // Narrowing cuts the value already held: 0x12345 & 0x3fff is 0x2345.
  wide.resize(14);
  EXPECT_EQ(wide, 0x2345u);
}

TEST(BitWidths, SettingAFieldLeavesItsNeighboursAlone) {
  uint17 address = 0x0ffff;
  // Only the low four bits of 0x35 fit, which gives 0x0ff5f. Clearing bit 0 makes it 0x0ff5e, and
  // of the last 0xff only bit 16 lies inside the 17 bits, hence 0x1ff5e.
  setBits(address, 4, 7, 0x35);
  setBit(address, 0, false);
  setByte(address, 2, 0xff);
  EXPECT_EQ(address, 0x1ff5eu);
  EXPECT_EQ(bits(address, 4, 11), 0xf5u);
}

struct Unit {
  enum class Phase : uint16 { Idle, Busy = 0x102 };

  // The state does not record the width of counter, so it has to be set before a load for the
  // value to be cut to 14 bits.
  Unit() { counter.resize(14); }
  // The order here is the order of the bytes. The sizes are 1 + 4 + 4 + 2 + 2 + 2 + 3 + 16 + 16 =
  // 50, which the tests below rely on.
  void serialize(serializer& s) { s(flag, address, offset, level, phase, nibbles, memory, clock, counter); }

  bool flag = false;
  uint17 address;
  int32 offset = 0;
  Integer<11> level;
  Phase phase = Phase::Idle;
  uint4 nibbles[2];
  uint8 memory[3] = {};
  uint128 clock = 0;
  VariadicNatural counter;
};

// Saves in two passes: a serializer without a buffer counts the bytes, then one of just that size
// takes them. Both must run the same serialize code, or the sizes would disagree.
vector<uint8> save(Unit& unit) {
  serializer measure;
  measure(unit);
  serializer s(measure.size());
  s(unit);
  EXPECT_FALSE(s.failed());
  EXPECT_EQ(s.size(), measure.size());
  return vector<uint8>(std::span(s.data(), s.size()));
}

TEST(Serializer, ValuesMoveLittleEndianAtTheirStorageWidth) {
  // clang-format off
  const vector<uint8> state = {
      0x01,                                                        // flag
      0xff, 0xff, 0x01, 0x00,                                      // address
      0xfe, 0xff, 0xff, 0xff,                                      // offset
      0x00, 0xfc,                                                  // level
      0x02, 0x01,                                                  // phase
      0x0a, 0x0b,                                                  // nibbles
      0x01, 0x02, 0x03,                                            // memory
      0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80,        // clock
      0xff, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // counter
  };
  // clang-format on
  Unit unit;
  serializer s(state.data(), state.size());
  s(unit);
  EXPECT_FALSE(s.failed());
  EXPECT_EQ(unit.address, 0x1ffffu);
  EXPECT_EQ(unit.offset, -2);
  EXPECT_EQ(unit.level, -1024);
  EXPECT_EQ(unit.phase, Unit::Phase::Busy);
  EXPECT_EQ(unit.clock, uint128(1) << 127 | 5);
  EXPECT_EQ(unit.counter, 0x3fffu);
  EXPECT_EQ(save(unit), state);
}

TEST(Serializer, LoadingBringsEachValueIntoItsRange) {
  vector<uint8> state;
  // The 50 bytes fill every field with 0xf2, a pattern too wide for most of them. The level, for
  // example, reads 0xf2f2 and keeps 0x2f2, whose sign bit is clear, and the counter keeps 0xf2f2 &
  // 0x3fff = 0x32f2.
  state.resize(50, 0xf2);
  Unit unit;
  serializer(state.data(), state.size())(unit);
  EXPECT_EQ(save(unit)[0], 1);
  EXPECT_EQ(unit.address, 0xf2f2u);
  EXPECT_EQ(unit.level, 0x2f2);
  EXPECT_EQ(unit.nibbles[1], 2);
  EXPECT_EQ(unit.counter, 0x32f2u);
}

TEST(Serializer, LoadingPastTheEndGivesZerosAndFails) {
  const uint8 state[] = {1, 2, 3};
  // Starts as all ones to show that the missing fourth byte is cleared and not left as it was.
  uint32 straddling = 0xffffffff;
  uint16 beyond[2] = {7, 7};
  serializer s(state, sizeof state);
  s(straddling, beyond);
  EXPECT_TRUE(s.failed());
  EXPECT_EQ(straddling, 0x030201u);
  EXPECT_EQ(beyond[0] | beyond[1], 0);
}

TEST(Serializer, SavingLeavesSpareBytesZeroAndFailsPastTheEnd) {
  uint16 value = 0xffff;
  serializer s(3);
  s(value);
  EXPECT_EQ(s.data()[2], 0);
  EXPECT_FALSE(s.failed());
  // One byte is left for a two-byte value, so this save fails and the size stays 3.
  EXPECT_TRUE(s(value).failed());
  EXPECT_EQ(s.size(), 3u);
}

// Flags are a byte each, padding is zeros that a load passes over, and a save and a load may use the caller's
// bytes in place.
TEST(Serializer, FlagsAndPaddingTakeAByteEachAndTheCallersBytesAreUsedInPlace) {
  bool flags[3] = {true, false, true};
  uint8 last = 0x5a;
  serializer saved(6);
  saved(flags).padding(2)(last);
  EXPECT_EQ(std::vector<uint8>(saved.data(), saved.data() + 6), (std::vector<uint8>{1, 0, 1, 0, 0, 0x5a}));

  std::vector<uint8> host(7, 0xff);
  // The span covers six of the seven bytes; the last 0xff stands guard behind it.
  serializer into = serializer::into(std::span(host).first(6));
  into(flags).padding(2)(last);
  EXPECT_EQ(into.data(), host.data());
  EXPECT_EQ(host, (std::vector<uint8>{1, 0, 1, 0, 0, 0x5a, 0xff}))
      << "padding is written, and nothing past the end";
  EXPECT_TRUE(into.padding(1).failed());

  std::vector<uint8> bytes = {0, 7, 0, 9, 9, 0x33};
  serializer loading{std::span<const uint8>(bytes)};
  loading(flags).padding(2)(last);
  EXPECT_EQ(loading.data(), bytes.data());
  EXPECT_FALSE(flags[0] || !flags[1] || flags[2]) << "any byte but 0 is a set flag";
  EXPECT_EQ(last, 0x33);
  EXPECT_TRUE(loading.padding(1).failed());
}

// A unit may move its bytes itself, in the buffer's own place for them.
TEST(Serializer, AWindowIsTheNextBytesInPlace) {
  serializer counting;
  // Without a buffer there is no place to point to, but the bytes are still counted. A unit that
  // fills its own window must therefore expect null while it is measured.
  EXPECT_EQ(counting.window(5), nullptr);
  EXPECT_EQ(counting.size(), 5u);

  std::vector<uint8> bytes = {1, 2, 3, 4};
  serializer into = serializer::into(bytes);
  uint8 first = 0;
  into(first);
  EXPECT_EQ(into.window(2), bytes.data() + 1);
  EXPECT_EQ(into.window(2), nullptr) << "past the end";
  EXPECT_TRUE(into.failed());

  serializer loading{std::span<const uint8>(bytes)};
  loading.padding(3);
  EXPECT_EQ(loading.window(1), bytes.data() + 3);
  EXPECT_FALSE(loading.failed());
}

}  // namespace
}  // namespace Tests
