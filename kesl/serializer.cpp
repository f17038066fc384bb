/*
 * Moves bytes through one cursor, `_size`, which counts bytes in size mode and marks the next
 * position when saving or loading. Outside size mode it never passes `_capacity`, so `_capacity -
 * _size` cannot wrap; size mode is handled first, because its capacity is 0. Requests that do not
 * fit end in `overrun` or `padding`, which use up the room that is left and set `_failed`.
 */
#include "kesl/serializer.hpp"

#include <algorithm>

namespace kesl {

serializer::serializer(uint capacity)
    : _mode(Mode::Save),
      _owned(std::make_unique<uint8[]>(capacity)),
      _data(_owned.get()),
      _capacity(capacity) {}

serializer::serializer(const uint8* data, uint length)
    : _mode(Mode::Load),
      _owned(std::make_unique_for_overwrite<uint8[]>(length)),
      _data(_owned.get()),
      _capacity(length) {
  std::copy_n(data, length, _data);
}

// Loading never writes to the bytes.
serializer::serializer(std::span<const uint8> bytes)
    : _mode(Mode::Load), _data(const_cast<uint8*>(bytes.data())), _capacity(bytes.size()) {}

serializer serializer::into(std::span<uint8> bytes) {
  serializer s;
  s._mode = Mode::Save;
  s._data = bytes.data();
  s._capacity = bytes.size();
  return s;
}

serializer& serializer::operator=(serializer&& source) noexcept {
  _mode = source._mode;
  _owned = std::move(source._owned);
  _data = std::exchange(source._data, nullptr);
  _size = std::exchange(source._size, 0);
  _capacity = std::exchange(source._capacity, 0);
  _failed = source._failed;
  return *this;
}

serializer& serializer::padding(uint bytes) {
  if (_mode == Mode::Size) {
    _size += bytes;
    return *this;
  }
  uint fitting = std::min(bytes, _capacity - _size);
  if (!loading()) std::fill_n(_data + _size, fitting, 0);
  _size += fitting;
  _failed |= fitting < bytes;
  return *this;
}

uint8* serializer::window(uint bytes) {
  if (_mode == Mode::Size || bytes > _capacity - _size) {
    // When the bytes do not fit, a save zeroes the rest of the buffer, and both directions stop at
    // its end with `_failed` set. The caller gets null and must skip its own copying.
    padding(bytes);
    return nullptr;
  }
  return _data + std::exchange(_size, _size + bytes);
}

// A flag is a byte of 0 or 1, and a load takes any byte but 0 for 1.
void serializer::flags(bool* values, uint count) {
  if (_mode == Mode::Size) {
    _size += count;
  } else if (count > _capacity - _size) {
    // One flag at a time, so that those which still fit are moved and, on loading, the rest become
    // false.
    for (uint index = 0; index < count; index++) integer(values[index]);
  } else if (uint8* position = _data + std::exchange(_size, _size + count); loading()) {
    for (uint index = 0; index < count; index++) values[index] = position[index];
  } else {
    for (uint index = 0; index < count; index++) position[index] = values[index];
  }
}

void serializer::overrun(void* value, uint bytes) {
  uint fitting = _capacity - _size;
  auto* target = static_cast<uint8*>(value);
  if (loading()) {
    // A 4-byte load with 1 byte left takes that byte as its lowest and zeroes the other 3.
    std::fill_n(std::copy_n(_data + _size, fitting, target), bytes - fitting, 0);
  } else {
    std::copy_n(target, fitting, _data + _size);
  }
  _size = _capacity;
  _failed = true;
}

}  // namespace kesl
