// The tree behind manifests, settings and databases: nodes with a name, a text value and ordered children.
// A `Node` is a handle, and its copies share one node. Nothing here fails: a missing path gives an empty
// node.
#pragma once

#include "kesl/shared-pointer.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"

namespace kesl::Markup {

struct Node;

// The body of a node.
struct ManagedNode {
  virtual ~ManagedNode() = default;

  Node _lookup(const string& path) const;
  Node _create(const string& path);
  vector<Node> _find(const string& query) const;
  bool _evaluate(const string& conditions) const;

  string name;
  string value;
  vector<Node> children;

private:
  bool satisfies(const string& condition) const;
};

struct Node {
  Node() : Node(nullptr) {}
  Node(shared_pointer<ManagedNode> body);

  // Moving copies, so that no handle is ever left without a node.
  Node(const Node&) = default;
  Node& operator=(const Node&) = default;

  // Whether the node exists: it has a name, or it is a document with something in it.
  explicit operator bool() const { return _body->name || _body->children; }

  string name() const { return _body->name; }
  string value() const { return _body->value; }
  // The value without the white space around it.
  string text() const { return value().strip(); }
  uint64 natural() const { return toNatural(text()); }
  bool boolean() const { return text() == "true"; }
  Node& setValue(const string& value);

  // The node at a path such as "board/rom/size", following the first child of each name.
  Node operator[](const string& path) const { return _body->_lookup(path); }

  // The same, but a missing level is added as its parent's last child.
  Node operator()(const string& path) { return _body->_create(path); }

  // Every node that a query selects, in document order. Each level of the query is a wildcard name, then
  // optional conditions, then an optional range of positions: "board/*/map(mask>=0x8000,base)[0-1]".
  vector<Node> find(const string& query) const { return _body->_find(query); }

  uint size() const { return _body->children.size(); }
  const Node* begin() const { return _body->children.begin(); }
  const Node* end() const { return _body->children.end(); }

private:
  friend ManagedNode;

  shared_pointer<ManagedNode> _body;
};

}  // namespace kesl::Markup
