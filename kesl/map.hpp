// An ordered store of values by key: a set of records that compare by their keys alone.
#pragma once

#include <utility>

#include "kesl/maybe.hpp"
#include "kesl/set.hpp"

namespace kesl {

template <typename Key, typename Value>
struct map {
  void reset() { _nodes.reset(); }
  uint size() const { return _nodes.size(); }

  // Stores a value, in place of any that the key had.
  void insert(Key key, Value value) { _nodes.insert({std::move(key), std::move(value)}); }

  maybe<Value&> find(const Key& key) {
    if (auto node = _nodes.find(key)) return node->value;
    return nothing;
  }

  maybe<const Value&> find(const Key& key) const {
    if (auto node = _nodes.find(key)) return node->value;
    return nothing;
  }

private:
  struct node_t {
    bool operator==(const Key& other) const { return key == other; }
    bool operator<(const Key& other) const { return key < other; }
    bool operator==(const node_t& other) const { return key == other.key; }
    bool operator<(const node_t& other) const { return key < other.key; }

    Key key;
    Value value;
  };

  set<node_t> _nodes;
};

}  // namespace kesl
