// An ordered set, kept as a red-black tree. Values leave only when the whole set is cleared, and never move.
#pragma once

#include <utility>

#include "kesl/maybe.hpp"
#include "kesl/primitives.hpp"

namespace kesl {

template <typename T>
struct set {
  struct node_t {
    T value;
    bool red = true;
    node_t* link[2] = {};  // the lesser subtree, then the greater
  };

  set() = default;
  set(set&& source) noexcept
      : _root(std::exchange(source._root, nullptr)), _size(std::exchange(source._size, 0)) {}
  ~set() { destroy(_root); }

  set& operator=(set source) noexcept {
    std::swap(_root, source._root);
    std::swap(_size, source._size);
    return *this;
  }

  void reset() { *this = set(); }
  uint size() const { return _size; }
  const node_t* root() const { return _root; }

  // Adds a value, or replaces the one that equals it.
  void insert(T value) {
    insert(_root, value);
    _root->red = false;
  }

  // The value that equals a key, which may be of any type that values compare with.
  maybe<T&> find(const auto& key) const {
    for (node_t* node = _root; node; node = node->link[node->value < key]) {
      if (node->value == key) return node->value;
    }
    return nothing;
  }

private:
  static bool red(const node_t* node) { return node && node->red; }

  static void destroy(node_t* node) {
    if (!node) return;
    for (node_t* child : node->link) destroy(child);
    delete node;
  }

  // Lifts the child on one side into its parent's place.
  static void rotate(node_t*& node, bool side) {
    node_t* child = node->link[side];
    node->link[side] = std::exchange(child->link[!side], node);
    node->red = true;
    child->red = false;
    node = child;
  }

  static void rebalance(node_t*& node, bool side) {
    node_t*& child = node->link[side];
    if (!red(child)) return;
    if (red(node->link[!side])) {
      node->red = true;
      node->link[0]->red = node->link[1]->red = false;
    } else if (red(child->link[side])) {
      rotate(node, side);
    } else if (red(child->link[!side])) {
      rotate(child, !side);
      rotate(node, side);
    }
  }

  void insert(node_t*& node, T& value) {
    if (!node) {
      node = new node_t{std::move(value)};
      _size++;
    } else if (node->value == value) {
      node->value = std::move(value);
    } else {
      bool side = node->value < value;
      insert(node->link[side], value);
      rebalance(node, side);
    }
  }

  node_t* _root = nullptr;
  uint _size = 0;
};

}  // namespace kesl
