// Integers as hardware has them: any width from 1 to 64 bits, wrapping on every store.
// They read as their plain storage type, so arithmetic on them is ordinary integer arithmetic.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kesl {

using uint = unsigned;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using uint128 = __uint128_t;
using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;

// The smallest standard unsigned type that holds Bits bits.
template <uint Bits>
using Storage = std::conditional_t<
    Bits <= 8, uint8, std::conditional_t<Bits <= 16, uint16, std::conditional_t<Bits <= 32, uint32, uint64>>>;

// A value with its low `count` bits set, for a count from 0 to 64.
constexpr uint64 lowBits(uint count) { return count < 64 ? (uint64(1) << count) - 1 : ~uint64(0); }

// The compound assignments of a type whose constructor or `store` enforces its width.
template <typename Self>
struct WrappingOperators {
  constexpr Self& operator+=(uint64 operand) { return self().store(wide() + operand); }
  constexpr Self& operator-=(uint64 operand) { return self().store(wide() - operand); }
  constexpr Self& operator*=(uint64 operand) { return self().store(wide() * operand); }
  constexpr Self& operator&=(uint64 operand) { return self().store(wide() & operand); }
  constexpr Self& operator|=(uint64 operand) { return self().store(wide() | operand); }
  constexpr Self& operator^=(uint64 operand) { return self().store(wide() ^ operand); }
  constexpr Self& operator<<=(uint count) { return self().store(wide() << count); }
  constexpr Self& operator>>=(uint count) { return self().store(+self() >> count); }
  constexpr Self& operator/=(auto operand) { return self().store(+self() / operand); }
  constexpr Self& operator%=(auto operand) { return self().store(+self() % operand); }
  constexpr Self& operator++() { return *this += 1; }
  constexpr Self& operator--() { return *this -= 1; }

  constexpr Self operator++(int) {
    Self before = self();
    ++*this;
    return before;
  }

  constexpr Self operator--(int) {
    Self before = self();
    --*this;
    return before;
  }

private:
  constexpr Self& self() { return static_cast<Self&>(*this); }
  constexpr uint64 wide() { return uint64(+self()); }
};

// An unsigned register of Bits bits.
template <uint Bits>
struct Natural : WrappingOperators<Natural<Bits>> {
  static_assert(Bits >= 1 && Bits <= 64);
  using Type = Storage<Bits>;
  static constexpr Type Mask = lowBits(Bits);

  constexpr Natural() = default;
  constexpr Natural(const std::convertible_to<uint64> auto& source) { store(uint64(source)); }
  constexpr operator Type() const { return value; }

  constexpr Natural& store(uint64 source) {
    value = source & Mask;
    return *this;
  }

private:
  Type value = 0;
};

// A two's-complement register of Bits bits.
template <uint Bits>
struct Integer : WrappingOperators<Integer<Bits>> {
  static_assert(Bits >= 1 && Bits <= 64);
  using Type = std::make_signed_t<Storage<Bits>>;

  constexpr Integer() = default;
  constexpr Integer(const std::convertible_to<uint64> auto& source) { store(uint64(source)); }
  constexpr operator Type() const { return value; }

  constexpr Integer& store(uint64 source) {
    value = Type(int64(source << (64 - Bits)) >> (64 - Bits));
    return *this;
  }

private:
  Type value = 0;
};

// An unsigned register whose width is chosen at run time, for cores that serve two chip revisions.
// Assignment transfers the value only: a register keeps its own width.
struct VariadicNatural : WrappingOperators<VariadicNatural> {
  constexpr VariadicNatural() = default;
  constexpr VariadicNatural(const VariadicNatural&) = default;
  constexpr VariadicNatural& operator=(const VariadicNatural& source) { return store(source); }
  constexpr VariadicNatural& operator=(uint64 source) { return store(source); }
  constexpr operator uint64() const { return value; }

  constexpr void resize(uint bits) {
    mask = lowBits(bits);
    value &= mask;
  }

  constexpr VariadicNatural& store(uint64 source) {
    value = source & mask;
    return *this;
  }

private:
  uint64 value = 0;
  uint64 mask = ~uint64(0);
};

// A one-bit flag in one byte.
using Boolean = bool;

using uint1 = Natural<1>;
using uint2 = Natural<2>;
using uint3 = Natural<3>;
using uint4 = Natural<4>;
using uint5 = Natural<5>;
using uint6 = Natural<6>;
using uint7 = Natural<7>;
using uint9 = Natural<9>;
using uint10 = Natural<10>;
using uint11 = Natural<11>;
using uint12 = Natural<12>;
using uint13 = Natural<13>;
using uint14 = Natural<14>;
using uint15 = Natural<15>;
using uint17 = Natural<17>;
using uint21 = Natural<21>;
using uint22 = Natural<22>;
using uint23 = Natural<23>;
using uint24 = Natural<24>;

// Bit `index` of a value.
constexpr bool bit(uint64 value, uint index) { return value >> index & 1; }

// Bits `low` to `high` of a value, inclusive, moved down to bit 0.
constexpr uint32 bits(uint64 value, uint low, uint high) { return value >> low & lowBits(high - low + 1); }

// Byte `index` of a value; byte 0 is the lowest.
constexpr uint8 byte(uint64 value, uint index) { return uint8(value >> 8 * index); }

constexpr void setBits(auto& target, uint low, uint high, uint64 field) {
  uint64 mask = lowBits(high - low + 1) << low;
  target = (uint64(target) & ~mask) | (field << low & mask);
}

constexpr void setBit(auto& target, uint index, bool level) { setBits(target, index, index, level); }
constexpr void setByte(auto& target, uint index, uint8 data) {
  setBits(target, 8 * index, 8 * index + 7, data);
}

// The low Bits bits of a value, read as two's complement.
template <uint Bits>
constexpr auto signExtend(uint64 value) {
  return +Integer<Bits>(value);
}

// A value saturated to the range of a signed Bits-bit register.
template <uint Bits>
constexpr int32 saturate(int64 value) {
  constexpr int64 Limit = lowBits(Bits - 1);
  return int32(value > Limit ? Limit : value < -Limit - 1 ? -Limit - 1 : value);
}

// The little-endian number in the first `count` bytes, at most eight.
constexpr uint64 readLittle(const uint8* bytes, uint count) {
  uint64 value = 0;
  for (uint index = 0; index < count; index++) value |= uint64(bytes[index]) << 8 * index;
  return value;
}

constexpr uint64 readBig(const uint8* bytes, uint count) {
  uint64 value = 0;
  for (uint index = 0; index < count; index++) value = value << 8 | bytes[index];
  return value;
}

constexpr void writeLittle(uint8* bytes, uint count, uint64 value) {
  for (uint index = 0; index < count; index++) bytes[index] = byte(value, index);
}

}  // namespace kesl
