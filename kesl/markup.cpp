#include "kesl/markup.hpp"

namespace kesl::Markup {

namespace {

// Cuts a closing group such as "[0-1]" off a text and gives what stood between its brackets.
maybe<string> takeGroup(string& text, const char* open, const char* close) {
  if (!text.find(open) || !text.endsWith(close)) return nothing;
  string_vector parts = text.trimRight(close, 1).split(open, 1);
  text = parts[0];
  return parts[1];
}

// One level of a query: name(conditions)[range].
struct Segment {
  explicit Segment(const string& text) : pattern(text) {
    if (auto range = takeGroup(pattern, "[", "]")) readRange(*range);
    conditions = takeGroup(pattern, "(", ")").valueOr({});
  }

  void readRange(const string& range) {
    string_vector bounds = range.split("-", 1);
    lowest = toNatural(bounds.first());
    bool openEnded = bounds.size() == 2 && bounds.last().empty();
    if (!openEnded) highest = toNatural(bounds.last());
  }

  string pattern;
  string conditions;
  uint32 lowest = 0;
  uint32 highest = UINT32_MAX;
};

struct Comparison {
  const char* sign;
  bool (*holds)(const string& text, const string& operand);
};

// In the order in which a condition is searched for them.
constexpr Comparison Comparisons[] = {
    {"!=", [](const string& text, const string& operand) { return !text.match(operand); }},
    {"<=", [](const string& text, const string& operand) { return toNatural(text) <= toNatural(operand); }},
    {">=", [](const string& text, const string& operand) { return toNatural(text) >= toNatural(operand); }},
    {"=", [](const string& text, const string& operand) { return text.match(operand); }},
    {"<", [](const string& text, const string& operand) { return toNatural(text) < toNatural(operand); }},
    {">", [](const string& text, const string& operand) { return toNatural(text) > toNatural(operand); }},
};

const Node* firstNamed(const vector<Node>& nodes, const string& name) {
  for (const Node& node : nodes) {
    if (node.name() == name) return &node;
  }
  return nullptr;
}

}  // namespace

Node ManagedNode::_lookup(const string& path) const {
  string_vector parts = path.split("/", 1);
  const Node* child = firstNamed(children, parts[0]);
  if (!child) return {};
  return parts.size() == 1 ? *child : child->_body->_lookup(parts[1]);
}

Node ManagedNode::_create(const string& path) {
  string_vector parts = path.split("/", 1);
  const Node* child = firstNamed(children, parts[0]);
  if (!child) {
    child = &children.append({}).last();
    child->_body->name = parts[0];
  }
  return parts.size() == 1 ? *child : child->_body->_create(parts[1]);
}

vector<Node> ManagedNode::_find(const string& query) const {
  string_vector parts = query.split("/", 1);
  Segment segment(parts[0]);

  vector<Node> found;
  uint32 counted = 0;
  for (const Node& child : children) {
    const ManagedNode& body = *child._body;
    if (!body.name.match(segment.pattern) || !body._evaluate(segment.conditions)) continue;
    uint32 position = counted++;
    if (position < segment.lowest || position > segment.highest) continue;
    if (parts.size() == 1) {
      found.append(child);
    } else {
      found.appendAll(body._find(parts[1]));
    }
  }
  return found;
}

bool ManagedNode::_evaluate(const string& conditions) const {
  if (conditions.empty()) return true;
  for (const string& condition : string(conditions).replace(" ", "").split(",")) {
    if (!satisfies(condition)) return false;
  }
  return true;
}

bool ManagedNode::satisfies(const string& condition) const {
  for (const auto& [sign, holds] : Comparisons) {
    string_vector sides = condition.split(sign, 1);
    if (sides.size() == 1) continue;
    if (sides[0].empty()) return holds(string(value).strip(), sides[1]);
    vector<Node> subjects = _find(sides[0]);
    return subjects && holds(subjects.first().value(), sides[1]);
  }
  return !_find(condition).empty();
}

Node::Node(shared_pointer<ManagedNode> body) : _body(std::move(body)) {
  if (!_body) _body = new ManagedNode;
}

Node& Node::setValue(const string& value) {
  _body->value = value;
  return *this;
}

}  // namespace kesl::Markup
