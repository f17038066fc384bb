// A contiguous array with free slots at both ends, so that dropping its first element moves nothing.
// It grows by powers of two, converts to std::span, and copies plain elements such as bytes in bulk.
// Indexing with [] is unchecked.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "kesl/maybe.hpp"
#include "kesl/primitives.hpp"
#include "kesl/sort.hpp"

namespace kesl {

// The power of two that holds `wanted` elements, or the largest count where 32 bits have no such power.
uint growCapacity(uint64 wanted);

// A block from the C heap, new or resized. Running out of memory is fatal.
void* allocate(uint64 bytes, void* block = nullptr);

template <typename T>
struct vector {
  using value_type = T;
  using const_iterator = const T*;

  vector() = default;
  vector(std::initializer_list<T> values) { copy(values.begin(), values.size()); }
  explicit vector(std::span<const T> values) { copy(values.data(), values.size()); }
  vector(const vector& source) { copy(source._elements, source._size); }
  vector(vector&& source) noexcept { swap(source); }

  ~vector() {
    destroy(begin(), end());
    std::free(block());
  }

  vector& operator=(const vector& source) { return this == &source ? *this : *this = vector(source); }

  vector& operator=(vector&& source) noexcept {
    vector(std::move(source)).swap(*this);
    return *this;
  }

  // Destroys the elements and gives back their storage.
  void reset() { vector().swap(*this); }

  explicit operator bool() const { return _size; }
  bool empty() const { return !_size; }
  uint size() const { return _size; }
  uint64 capacity() const { return uint64(_left) + _size + _right; }

  T* data() { return _elements; }
  T* begin() { return _elements; }
  T* end() { return _elements + _size; }
  T& first() { return _elements[0]; }
  T& last() { return _elements[_size - 1]; }
  T& operator[](uint index) { return _elements[index]; }

  const T* data() const { return _elements; }
  const T* begin() const { return _elements; }
  const T* end() const { return _elements + _size; }
  const T& first() const { return _elements[0]; }
  const T& last() const { return _elements[_size - 1]; }
  const T& operator[](uint index) const { return _elements[index]; }

  // An element that is made to exist: a shorter vector first grows with default values.
  T& operator()(uint index) {
    while (index >= _size) append(T());
    return _elements[index];
  }

  // Room for `count` elements from the first one on; false when there was room already.
  bool reserveRight(uint64 count) {
    if (count <= uint64(_size) + _right) return false;
    relocate(_left, growCapacity(count) - _size);
    return true;
  }

  // Room for `count` elements back from the last one; false when there was room already.
  bool reserveLeft(uint64 count) {
    if (count <= uint64(_size) + _left) return false;
    relocate(growCapacity(count) - _size, _right);
    return true;
  }

  // Grows or shrinks at the end; false when the size stays.
  bool resizeRight(uint size, T fill = T()) {
    if (size == _size) return false;
    if (size < _size) {
      dropRight(_size - size);
    } else {
      reserveRight(size);
      fillSlots(end(), size - _size, fill);
      _right -= size - _size;
      _size = size;
    }
    return true;
  }

  // Grows or shrinks at the front; false when the size stays.
  bool resizeLeft(uint size, T fill = T()) {
    if (size == _size) return false;
    if (size < _size) {
      dropLeft(_size - size);
    } else {
      reserveLeft(size);
      fillSlots(end() - size, size - _size, fill);
      _elements = end() - size;
      _left -= size - _size;
      _size = size;
    }
    return true;
  }

  bool reserve(uint64 count) { return reserveRight(count); }
  bool resize(uint size, T fill = T()) { return resizeRight(size, std::move(fill)); }

  // Taken by value, because growing would free an argument that is one of the elements.
  vector& append(T value) {
    reserveRight(uint64(_size) + 1);
    new (end()) T(std::move(value));
    _size++;
    _right--;
    return *this;
  }

  vector& appendAll(std::span<const T> values) {
    uint64 size = uint64(_size) + values.size();
    if (size > uint64(_size) + _right && holds(values.data())) return appendAll(vector(values));
    reserveRight(size);
    copySlots(end(), values.data(), values.size());
    _right -= values.size();
    _size = size;
    return *this;
  }

  // Removes `length` elements from `offset` on, or as many as there are.
  void remove(uint offset, uint length = 1) {
    if (offset >= _size || !length) return;
    if (length > _size - offset) length = _size - offset;
    if (offset == 0) return dropLeft(length);
    for (T* target = begin() + offset; target + length < end(); target++) *target = std::move(target[length]);
    dropRight(length);
  }

  // The index of the first element equal to a value.
  maybe<uint> find(const auto& value) const {
    for (uint index = 0; index < _size; index++) {
      if (_elements[index] == value) return index;
    }
    return nothing;
  }

  template <typename Comparison = ascending>
  void sort(const Comparison& before = {}) {
    kesl::sort(_elements, _size, before);
  }

  friend bool operator==(const vector& left, const vector& right) {
    if (left._size != right._size) return false;
    for (uint index = 0; index < left._size; index++) {
      if (!(left[index] == right[index])) return false;
    }
    return true;
  }

private:
  static void fillSlots(T* target, uint count, const T& value) {
    if constexpr (std::is_same_v<T, uint8>) {
      std::memset(target, value, count);
    } else {
      for (uint index = 0; index < count; index++) new (target + index) T(value);
    }
  }

  static void copySlots(T* target, const T* source, size_t count) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (count) std::memcpy(static_cast<void*>(target), source, count * sizeof(T));
    } else {
      for (size_t index = 0; index < count; index++) new (target + index) T(source[index]);
    }
  }

  static void destroy(T* first, T* last) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      for (; first != last; first++) first->~T();
    }
  }

  void* block() { return _elements - _left; }
  bool holds(const T* element) const { return uintptr_t(element) - uintptr_t(begin()) < _size * sizeof(T); }

  void copy(const T* source, size_t count) {
    if (!count) return;
    KESL_ASSERT(count <= UINT32_MAX);
    _elements = static_cast<T*>(allocate(count * sizeof(T)));
    copySlots(_elements, source, count);
    _size = count;
  }

  // Moves the elements into a new block with the given slack.
  void relocate(uint left, uint right) {
    T* moved = static_cast<T*>(allocate((uint64(left) + _size + right) * sizeof(T))) + left;
    if constexpr (std::is_trivially_copyable_v<T>) {
      copySlots(moved, _elements, _size);
    } else {
      for (uint index = 0; index < _size; index++) new (moved + index) T(std::move(_elements[index]));
      destroy(begin(), end());
    }
    std::free(block());
    _elements = moved;
    _left = left;
    _right = right;
  }

  void dropLeft(uint count) {
    destroy(begin(), begin() + count);
    _elements += count;
    _left += count;
    _size -= count;
  }

  void dropRight(uint count) {
    destroy(end() - count, end());
    _right += count;
    _size -= count;
  }

  void swap(vector& other) {
    std::swap(_elements, other._elements);
    std::swap(_size, other._size);
    std::swap(_left, other._left);
    std::swap(_right, other._right);
  }

  T* _elements = nullptr;
  uint _size = 0;
  uint _left = 0;   // free slots before the first element
  uint _right = 0;  // free slots after the last
};

}  // namespace kesl
