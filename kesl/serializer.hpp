// The byte buffer behind save states. A unit hands over its members in a fixed order, and the mode decides
// whether they are counted, saved or loaded, so one `serialize` keeps all three in step.
// Values move little-endian at their storage width. Nothing moves past the end of the buffer: a load
// then yields zeros, and `failed` says so.
#pragma once

#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

#include "kesl/primitives.hpp"

namespace kesl {

static_assert(std::endian::native == std::endian::little, "states hold values as they lie in memory");

struct serializer {
  enum class Mode : uint { Load, Save, Size };

  serializer() = default;
  // Saves into a buffer of its own, whose bytes are zero until they are written.
  explicit serializer(uint capacity);
  // Loads from a copy of the bytes.
  serializer(const uint8* data, uint length);
  // Loads from the bytes themselves, which must outlive it.
  explicit serializer(std::span<const uint8> bytes);
  // Saves into the caller's bytes, which must outlive it.
  static serializer into(std::span<uint8> bytes);
  serializer(serializer&& source) noexcept { *this = std::move(source); }
  serializer& operator=(serializer&& source) noexcept;

  Mode mode() const { return _mode; }
  bool loading() const { return _mode == Mode::Load; }
  const uint8* data() const { return _data; }
  uint size() const { return _size; }
  uint capacity() const { return _capacity; }
  bool failed() const { return _failed; }

  // One plain or bit-width integer, flag or enumerator.
  template <typename T>
  serializer& integer(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      through<uint8>(value);
    } else if constexpr (std::is_same_v<T, VariadicNatural>) {
      uint64 padding = 0;
      through<uint64>(value);
      integer(padding);
    } else if constexpr (std::is_class_v<T>) {
      through<typename T::Type>(value);
    } else {
      static_assert(!std::is_pointer_v<T> && !std::is_array_v<T>);
      transfer(&value, sizeof value);
    }
    return *this;
  }

  template <typename T>
  serializer& array(T* values, uint count) {
    if constexpr (std::is_same_v<T, bool>) {
      flags(values, count);
    } else if constexpr (std::is_integral_v<T>) {
      if (count) transfer(values, count * sizeof(T));
    } else {
      for (uint index = 0; index < count; index++) (*this)(values[index]);
    }
    return *this;
  }

  serializer& array(auto& values) { return array(std::data(values), std::size(values)); }

  // Bytes that hold nothing: zeros on saving, passed over on loading.
  serializer& padding(uint bytes);

  // The next bytes in place, for a unit that moves many values at once in a form of its own: to be written on
  // saving, or read on loading. None while counting, or where they would run past the end.
  uint8* window(uint bytes);

  // Members in order: integers, arrays, and records that have a `serialize` of their own.
  serializer& operator()(auto&... members) {
    (member(members), ...);
    return *this;
  }

private:
  void member(auto& value) {
    if constexpr (requires { value.serialize(*this); }) {
      value.serialize(*this);
    } else if constexpr (requires { std::size(value); }) {
      array(value);
    } else {
      integer(value);
    }
  }

  // Loading goes through an assignment, which brings the value into its type's range.
  template <typename Stored>
  void through(auto& value) {
    Stored stored = value;
    transfer(&stored, sizeof stored);
    if (loading()) value = stored;
  }

  void transfer(void* value, uint bytes) {
    if (_mode == Mode::Size) {
      _size += bytes;
    } else if (bytes > _capacity - _size) [[unlikely]] {
      overrun(value, bytes);
    } else {
      uint8* position = _data + std::exchange(_size, _size + bytes);
      loading() ? std::memcpy(value, position, bytes) : std::memcpy(position, value, bytes);
    }
  }

  void flags(bool* values, uint count);
  void overrun(void* value, uint bytes);

  Mode _mode = Mode::Size;
  std::unique_ptr<uint8[]> _owned;
  uint8* _data = nullptr;  // its own bytes or, only for loading, the caller's
  uint _size = 0;
  uint _capacity = 0;
  bool _failed = false;
};

}  // namespace kesl
