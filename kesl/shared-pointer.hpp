// A reference-counted owning pointer. The count is a plain integer: all holders live on one host thread.
// The object is always destroyed as the type it was made with, whichever base its last holder sees.
// A weak pointer refers to such an object without keeping it alive.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "kesl/function.hpp"
#include "kesl/primitives.hpp"

namespace kesl {

// What the holders of one object have in common.
struct shared_record {
  // Each gives up one reference. The object goes with the last strong one, the record with the last of all.
  void release();
  void releaseWeak();

  const void* object;  // null once destroyed
  void (*destroy)(const void* object);
  function<void(const void* object)> deleter = {};  // if set, it takes the place of `destroy`
  uint strong = 1;
  uint weak = 0;
};

template <typename T>
struct weak_pointer;

template <typename T>
struct shared_pointer {
  shared_pointer() = default;
  shared_pointer(std::nullptr_t) {}

  // Takes ownership of an object made with `new`.
  template <typename Made>
  requires std::is_convertible_v<Made*, T*> shared_pointer(Made* object)
      : _object(object), _record(object ? new shared_record{object, &destroy<Made>} : nullptr) {}

  // Takes ownership of an object that `deleter` disposes of.
  template <typename Made>
  requires std::is_convertible_v<Made*, T*> shared_pointer(Made* object, auto deleter) : _object(object) {
    auto untyped = [deleter](const void* made) { deleter(static_cast<Made*>(const_cast<void*>(made))); };
    if (object) _record = new shared_record{object, nullptr, untyped};
  }

  shared_pointer(const shared_pointer& source) : _object(source._object), _record(source._record) {
    if (_record) _record->strong++;
  }

  shared_pointer(shared_pointer&& source) noexcept { swap(source); }

  template <typename Derived>
  requires(!std::is_same_v<Derived, T> && std::is_convertible_v<Derived*, T*>)
      shared_pointer(shared_pointer<Derived> source)
      : _object(source._object), _record(std::exchange(source._record, nullptr)) {}

  ~shared_pointer() {
    if (_record) _record->release();
  }

  // The source is secured before the old object goes, which may be what holds it: p = p->next.
  shared_pointer& operator=(shared_pointer source) noexcept {
    swap(source);
    return *this;
  }

  void reset() { *this = nullptr; }

  explicit operator bool() const { return _object; }
  T* data() const { return _object; }
  T* operator->() const { return _object; }
  T& operator*() const { return *_object; }
  bool operator==(const shared_pointer& other) const { return _object == other._object; }

private:
  template <typename Other>
  friend struct shared_pointer;
  friend weak_pointer<T>;

  template <typename Made>
  static void destroy(const void* object) {
    delete static_cast<const Made*>(object);
  }

  void swap(shared_pointer& other) {
    std::swap(_object, other._object);
    std::swap(_record, other._record);
  }

  T* _object = nullptr;
  shared_record* _record = nullptr;
};

template <typename T>
struct weak_pointer {
  weak_pointer() = default;
  weak_pointer(const shared_pointer<T>& source) : weak_pointer(source._object, source._record) {}
  weak_pointer(const weak_pointer& source) : weak_pointer(source._object, source._record) {}

  ~weak_pointer() {
    if (_record) _record->releaseWeak();
  }

  weak_pointer& operator=(weak_pointer source) noexcept {
    std::swap(_object, source._object);
    std::swap(_record, source._record);
    return *this;
  }

  void reset() { *this = {}; }

  // A share in the object; empty once that has been destroyed.
  shared_pointer<T> acquire() const {
    shared_pointer<T> share;
    if (!_record || !_record->object) return share;
    _record->strong++;
    share._object = _object;
    share._record = _record;
    return share;
  }

private:
  weak_pointer(T* object, shared_record* record) : _object(object), _record(record) {
    if (_record) _record->weak++;
  }

  T* _object = nullptr;
  shared_record* _record = nullptr;
};

}  // namespace kesl
