// One value of any copyable type, together with the identity of that type.
// Callers test with `is` before they read with `get`: reading as the wrong type is fatal.
#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "kesl/assert.hpp"

namespace kesl {

// Owns one heap-allocated holder through a base pointer; null means empty. Copies clone the
// holder, and moves take it and leave the source empty.
struct any {
  any() = default;
  any(const any& source) : _held(source._held ? source._held->copy() : nullptr) {}
  any(any&& source) noexcept : _held(std::exchange(source._held, nullptr)) {}
  ~any() { delete _held; }

  template <typename T>
  any(T value) : _held(new holder<T>(std::move(value))) {}

  // The argument is already a separate object, so swapping suffices even for self-assignment; the
  // old value dies with `source`.
  any& operator=(any source) noexcept {
    std::swap(_held, source._held);
    return *this;
  }

  template <typename T>
  requires(!std::is_same_v<T, any>) any& operator=(T value) {
    // A value of the same type is assigned in place, so references from `get` stay valid; another
    // type replaces the holder.
    if (!is<T>()) return *this = any(std::move(value));
    get<T>() = std::move(value);
    return *this;
  }

  explicit operator bool() const { return _held; }
  // Void stands for empty, so `is` is false for every storable type.
  const std::type_info& type() const { return _held ? _held->type() : typeid(void); }

  template <typename T>
  bool is() const {
    return type() == typeid(T);
  }

  template <typename T>
  const T& get() const {
    // The unchecked cast below relies on this test.
    KESL_ASSERT(is<T>());
    return static_cast<const holder<T>*>(_held)->value;
  }

  template <typename T>
  T& get() {
    return const_cast<T&>(std::as_const(*this).get<T>());
  }

private:
  struct placeholder {
    // Virtual because `any` deletes holders through this base.
    virtual ~placeholder() = default;
    virtual const std::type_info& type() const = 0;
    virtual placeholder* copy() const = 0;
  };

  template <typename T>
  struct holder final : placeholder {
    explicit holder(T value) : value(std::move(value)) {}
    const std::type_info& type() const override { return typeid(T); }
    placeholder* copy() const override { return new holder(value); }

    T value;
  };

  placeholder* _held = nullptr;
};

}  // namespace kesl
