// A stable sort that only ever moves its elements: insertion for short runs, merging for long ones.
#pragma once

#include <utility>

#include "kesl/primitives.hpp"

namespace kesl {

struct ascending {
  bool operator()(const auto& left, const auto& right) const { return left < right; }
};

template <typename T>
void insertionSort(T* array, uint count, const auto& before) {
  for (uint next = 1; next < count; next++) {
    T moved = std::move(array[next]);
    uint gap = next;
    // Stops at the first element that `moved` does not precede, so equal ones keep their order.
    // `before` must be strict: with `<=`, equals would change places.
    for (; gap > 0 && before(moved, array[gap - 1]); gap--) array[gap] = std::move(array[gap - 1]);
    array[gap] = std::move(moved);
  }
}

template <typename T, typename Comparison = ascending>
void sort(T* array, uint count, const Comparison& before = {}) {
  constexpr uint ShortestMerge = 64;
  if (count < ShortestMerge) return insertionSort(array, count, before);

  uint middle = count / 2;
  kesl::sort(array, middle, before);
  kesl::sort(array + middle, count - middle, before);

  // The buffer needs a `T` that can be default-constructed and move-assigned.
  T* merged = new T[count];
  for (uint index = 0, left = 0, right = middle; index < count; index++) {
    // A tie goes to the left half, which keeps the sort stable. The bounds come first, so neither
    // half is read once it is used up.
    bool takeRight = left == middle || (right < count && before(array[right], array[left]));
    merged[index] = std::move(array[takeRight ? right++ : left++]);
  }
  for (uint index = 0; index < count; index++) array[index] = std::move(merged[index]);
  delete[] merged;
}

}  // namespace kesl
