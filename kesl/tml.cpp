/*
 * Turns indented text into a tree of markup nodes and back. Reading first cuts the text into
 * significant lines, then lets nodes take them recursively from one shared span, so that each call
 * stops at the first line that is not its own. A syntax error at whatever depth unwinds to
 * unserialize, which drops the partial tree. Writing recurses over the tree, with the depth
 * setting the padding.
 */
#include "kesl/tml.hpp"

#include <algorithm>

namespace kesl::TML {

namespace {

// Parsing, writing and freeing a tree all recurse, sometimes on the small stack of an emulated chip.
constexpr uint DeepestNesting = 256;

constexpr size_t Absent = std::string_view::npos;

struct SyntaxError {
  const char* text;
};

// What is left of a line.
using Cursor = std::string_view;

// The content points into the parsed text, which has to outlive it. A tab counts as one character
// of indentation, like a space.
struct Line {
  size_t indentation;
  Cursor content;
};

// The lines not yet read.
using Lines = std::span<const Line>;

// substr clamps the length, so npos from a failed search takes all that is left.
Cursor take(Cursor& cursor, size_t length) {
  Cursor taken = cursor.substr(0, length);
  cursor.remove_prefix(taken.size());
  return taken;
}

bool skip(Cursor& cursor, char character) {
  if (!cursor.starts_with(character)) return false;
  cursor.remove_prefix(1);
  return true;
}

size_t runLength(Cursor cursor, auto belongs) {
  return std::find_if_not(cursor.begin(), cursor.end(), belongs) - cursor.begin();
}

bool withinLine(char character) { return character != '\n' && character != '\r'; }

bool withinName(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9') || character == '-' || character == '.';
}

// Every line that is neither blank nor a comment.
vector<Line> significantLines(Cursor text) {
  vector<Line> lines;
  while (!text.empty()) {
    Cursor line = take(text, runLength(text, withinLine));
    // Removes one terminator. CR LF therefore yields an extra empty line, which is dropped as
    // blank.
    take(text, 1);
    size_t indentation = take(line, line.find_first_not_of(" \t")).size();
    if (!line.empty() && !line.starts_with("//")) lines.append({indentation, line});
  }
  return lines;
}

// Needs at least one line: exchange hands back the old span, whose front is the line taken.
Line takeLine(Lines& lines) { return std::exchange(lines, lines.subspan(1)).front(); }

// A node that can read itself. Every piece of its value is stored with a line feed behind it, and the last
// line feed goes when the node is complete.
struct ManagedNode final : Markup::ManagedNode {
  void parse(const string& text) {
    vector<Line> all = significantLines(text.data());
    for (Lines lines = all; !lines.empty();) {
      // parseNode consumes every deeper line, so only the first significant line can fail here.
      if (lines.front().indentation) throw SyntaxError{"Root nodes cannot be indented"};
      addChild().parseNode(lines, 1);
    }
  }

private:
  ManagedNode& addChild() {
    shared_pointer<ManagedNode> child = new ManagedNode;
    children.append(Markup::Node(child));
    return *child;
  }

  void parseNode(Lines& lines, uint nesting) {
    if (nesting > DeepestNesting) throw SyntaxError{"Nodes are nested too deeply"};
    auto [indentation, cursor] = takeLine(lines);
    parseName(cursor, "Invalid node name");
    parseData(cursor);
    parseAttributes(cursor);

    // Any deeper line belongs to this node, so siblings may differ: after indentations 0 and 4, a
    // line at 2 ends the second node and becomes another child of the first.
    while (!lines.empty() && lines.front().indentation > indentation) {
      if (lines.front().content.starts_with(':')) {
        value.append(takeLine(lines).content.substr(1), '\n');
      } else {
        addChild().parseNode(lines, nesting + 1);
      }
    }
    // Only one line feed goes, so a value that ends in an empty line keeps it: "x\n\n" becomes
    // "x\n".
    value.trimRight("\n", 1);
  }

  void parseName(Cursor& cursor, const char* error) {
    name = take(cursor, runLength(cursor, withinName));
    if (name.empty()) throw SyntaxError{error};
  }

  void parseData(Cursor& cursor) {
    if (skip(cursor, ':')) {
      value.append(take(cursor, cursor.size()), '\n');
    } else if (skip(cursor, '=')) {
      bool quoted = skip(cursor, '"');
      // Without a closing quote this takes the whole rest, and the skip below then fails. A bare
      // value may end with the line.
      Cursor data = take(cursor, cursor.find(quoted ? '"' : ' '));
      if (quoted && !skip(cursor, '"')) throw SyntaxError{"Unescaped value"};
      // Only a bare value can fail here, as in a=b"c, because a quoted one stopped at its first
      // quote.
      if (data.find('"') != Absent) throw SyntaxError{"Illegal character in value"};
      value.append(data, '\n');
    }
  }

  void parseAttributes(Cursor& cursor) {
    while (!cursor.empty()) {
      if (!cursor.starts_with(' ')) throw SyntaxError{"Invalid node name"};
      // Trailing spaces leave the cursor empty, and parseName then rejects the missing name.
      take(cursor, cursor.find_first_not_of(' '));
      if (cursor.starts_with("//")) return;

      ManagedNode& attribute = addChild();
      attribute.parseName(cursor, "Invalid attribute name");
      attribute.parseData(cursor);
      // Attributes do not pass through parseNode, so their line feed is removed here.
      attribute.value.trimRight("\n", 1);
    }
  }
};

// A node's name and value, without its children.
string ownLines(const Markup::Node& node, uint depth) {
  string pad = string().size(2 * depth);
  string value = node.value();
  if (value.empty()) return {pad, node.name(), '\n'};
  if (!value.find("\n")) return {pad, node.name(), ':', value, '\n'};

  string text{pad, node.name(), '\n'};
  // At depth 1 the value "a\nb" gives two lines, each with four spaces and a colon before its
  // text.
  for (const string& line : value.split("\n")) text.append(pad, "  :", line, '\n');
  return text;
}

}  // namespace

Markup::Node unserialize(const string& text) {
  shared_pointer<ManagedNode> document = new ManagedNode;
  try {
    document->parse(text);
  } catch (const SyntaxError&) {
    return {};
  }
  return Markup::Node(document);
}

string serialize(const Markup::Node& node, uint depth) {
  string text;
  // A nameless node writes no line and leaves the depth alone, so the children of a document start
  // at column zero.
  if (node.name()) text = ownLines(node, depth++);
  for (const Markup::Node& child : node) text.append(serialize(child, depth));
  return text;
}

}  // namespace kesl::TML
