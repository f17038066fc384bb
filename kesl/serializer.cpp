#include "kesl/serializer.hpp"

#include <algorithm>

namespace kesl {

serializer::serializer(uint capacity)
    : _mode(Mode::Save), _data(std::make_unique<uint8[]>(capacity)), _capacity(capacity) {}

serializer::serializer(const uint8* data, uint length)
    : _mode(Mode::Load), _data(std::make_unique_for_overwrite<uint8[]>(length)), _capacity(length) {
  std::copy_n(data, length, _data.get());
}

serializer& serializer::operator=(serializer&& source) noexcept {
  _mode = source._mode;
  _data = std::move(source._data);
  _size = std::exchange(source._size, 0);
  _capacity = std::exchange(source._capacity, 0);
  _failed = source._failed;
  return *this;
}

void serializer::overrun(void* value, uint bytes) {
  uint fitting = _capacity - _size;
  auto* target = static_cast<uint8*>(value);
  if (loading()) {
    std::fill_n(std::copy_n(_data.get() + _size, fitting, target), bytes - fitting, 0);
  } else {
    std::copy_n(target, fitting, _data.get() + _size);
  }
  _size = _capacity;
  _failed = true;
}

}  // namespace kesl
