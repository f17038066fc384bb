// A value, or a reference, that may be absent. Reading an absent one is fatal.
#pragma once

#include <type_traits>
#include <utility>

#include "kesl/assert.hpp"

namespace kesl {

struct nothing_t {};
inline constexpr nothing_t nothing;

template <typename T>
struct maybe {
  maybe() = default;
  maybe(nothing_t) {}

  template <typename Source = T>
  requires(!std::is_same_v<std::remove_cvref_t<Source>, maybe> && std::is_convertible_v<Source, T>)
      maybe(Source&& value)
      : _value(std::forward<Source>(value)), _valid(true) {}

  explicit operator bool() const { return _valid; }
  void reset() { *this = nothing; }

  const T& get() const {
    KESL_ASSERT(_valid);
    return _value;
  }

  T& get() { return const_cast<T&>(std::as_const(*this).get()); }
  T& operator*() { return get(); }
  const T& operator*() const { return get(); }
  T* operator->() { return &get(); }
  const T* operator->() const { return &get(); }
  T valueOr(const T& fallback) const { return _valid ? _value : fallback; }

  friend bool operator==(const maybe& left, const maybe& right) {
    return left._valid == right._valid && (!left._valid || left._value == right._value);
  }

private:
  T _value{};
  bool _valid = false;
};

template <typename T>
struct maybe<T&> {
  maybe() = default;
  maybe(nothing_t) {}
  maybe(T& value) : _value(&value) {}

  explicit operator bool() const { return _value; }

  T& get() const {
    KESL_ASSERT(_value);
    return *_value;
  }

  T& operator*() const { return get(); }
  T* operator->() const { return &get(); }

private:
  T* _value = nullptr;
};

}  // namespace kesl
