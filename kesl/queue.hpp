// A ring of values with a fixed capacity. It keeps no fill count: it is empty when its two positions meet,
// so the writer must stay fewer than `capacity` values ahead, and the reader asks `pending` first.
#pragma once

#include <span>
#include <utility>

#include "kesl/primitives.hpp"

namespace kesl {

template <typename T>
struct queue {
  queue() = default;
  queue(queue&& source) noexcept { swap(source); }
  ~queue() { delete[] _data; }

  queue(const queue& source) : queue(source._capacity) {
    for (uint index = 0; index < _capacity; index++) _data[index] = source._data[index];
    _read = source._read;
    _write = source._write;
  }

  explicit queue(uint capacity) : _data(capacity ? new T[capacity]() : nullptr), _capacity(capacity) {}

  queue& operator=(queue source) noexcept {
    swap(source);
    return *this;
  }

  // Starts afresh, empty, with that many zeroed slots.
  void resize(uint capacity) { *this = queue(capacity); }
  void reset() { resize(0); }

  uint capacity() const { return _capacity; }
  bool pending() const { return _read != _write; }
  T read() { return _data[advance(_read)]; }

  // The values that wait to be read, the oldest first.
  void forEachPending(auto visit) {
    for (uint index = _read; index != _write; index = index + 1 < _capacity ? index + 1 : 0)
      visit(_data[index]);
  }

  // Every slot and both positions. Loading keeps the capacity, and moves the positions into it.
  void serialize(auto& s) {
    s.array(_data, _capacity);
    s(_read, _write);
    if (!s.loading()) return;
    if (_read >= _capacity) _read = 0;
    if (_write >= _capacity) _write = _read;
  }
  void write(const T& value) { _data[advance(_write)] = value; }

private:
  uint advance(uint& position) {
    return std::exchange(position, position + 1 < _capacity ? position + 1 : 0);
  }

  void swap(queue& other) {
    std::swap(_data, other._data);
    std::swap(_capacity, other._capacity);
    std::swap(_read, other._read);
    std::swap(_write, other._write);
  }

  T* _data = nullptr;
  uint _capacity = 0;
  uint _read = 0;
  uint _write = 0;
};

}  // namespace kesl
