// A reference-counted owning pointer. The count is a plain integer: all holders live on one host thread.
// The object is always destroyed as the type it was made with, whichever base its last holder sees.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "kesl/primitives.hpp"

namespace kesl {

// What the holders of one object have in common.
struct shared_record {
  // Gives up one reference; the last takes the object and the record with it.
  void release();

  const void* object;
  void (*deleter)(const void* object);
  uint strong = 1;
};

template <typename T>
struct shared_pointer {
  shared_pointer() = default;
  shared_pointer(std::nullptr_t) {}

  // Takes ownership of an object made with `new`.
  template <typename Made>
  requires std::is_convertible_v<Made*, T*> shared_pointer(Made* object)
      : _object(object), _record(object ? new shared_record{object, &destroy<Made>} : nullptr) {}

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

}  // namespace kesl
