// The storage of strings: inline text, shared blocks, and building from pieces.
#include "kesl/string.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kesl {

void stringify::decimal(uint128 magnitude, bool negative) {
  char* first = std::end(_buffer);
  do {
    *--first = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (negative) *--first = '-';
  _text = {first, std::end(_buffer)};
}

string_view::string_view(string&& text)
    : _owned(new string(std::move(text))), _data(_owned->data()), _size(_owned->size()) {}

string::string(const string& source)
    : _storage(source._storage), _capacity(source._capacity), _size(source._size) {
  if (onHeap()) ++*_storage.heap.references;
}

string::string(string&& source) noexcept
    : _storage(std::exchange(source._storage, {})),
      _capacity(std::exchange(source._capacity, InlineCapacity)),
      _size(std::exchange(source._size, 0)) {}

string& string::operator=(const string& source) { return *this = string(source); }

string& string::operator=(string&& source) noexcept {
  string taken(std::move(source));
  std::swap(_storage, taken._storage);
  std::swap(_capacity, taken._capacity);
  std::swap(_size, taken._size);
  return *this;
}

char* string::get() {
  if (shared()) _allocate(_capacity);
  return onHeap() ? _storage.heap.text : _storage.text;
}

string& string::reserve(uint capacity) {
  KESL_ASSERT(capacity <= INT32_MAX);
  if (capacity > _capacity) _allocate(growCapacity(capacity + 1) - 1);
  return *this;
}

string& string::resize(uint size) {
  reserve(size).get()[size] = 0;
  _size = size;
  return *this;
}

void string::_append(const stringify& piece) {
  std::string_view text = piece.text();
  KESL_ASSERT(text.size() <= INT32_MAX - _size);

  // Growing moves the characters, so a piece of this very string is read from a copy.
  string held;
  if (uintptr_t offset = uintptr_t(text.data()) - uintptr_t(data()); offset < _size) {
    held = *this;
    text = {held.data() + offset, text.size()};
  }

  uint start = _size;
  std::copy(text.begin(), text.end(), resize(start + text.size()).get() + start);
}

// Gives the text a block of its own. Capacities are one short of a power of two, which aligns the count.
void string::_allocate(uint capacity) {
  bool alone = onHeap() && !shared();
  uint64 bytes = uint64(capacity) + 1 + sizeof(uint32);
  auto* block = static_cast<char*>(allocate(bytes, alone ? _storage.heap.text : nullptr));
  if (!alone) {
    std::memcpy(block, data(), _size + 1);
    if (onHeap()) release();
  }
  _storage.heap = {block, new (block + capacity + 1) uint32(1)};
  _capacity = capacity;
}

void string::release() {
  if (--*_storage.heap.references == 0) std::free(_storage.heap.text);
}

void print(const string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace kesl
