/*
 * Checks the markup tree, its path lookups and queries, and the TML reader and writer. Trees are
 * compared as text: `outline` flattens a document into one line, with values in angle brackets and
 * children in parentheses, so a table can hold input and expected structure side by side.
 */
#include "kesl/markup.hpp"

#include <gtest/gtest.h>

#include "kesl/tml.hpp"

namespace Tests {
namespace {

using namespace kesl;
using Markup::Node;

// The nodes below one on a single line, each as name<value>(children).
string outline(const Node& parent) {
  // Calls itself for the children. Nodes without a value or children show just their name.
  string text;
  for (const Node& node : parent) {
    text.append(text ? " " : "", node.name());
    if (node.value()) text.append('<', node.value(), '>');
    if (node.size()) text.append('(', outline(node), ')');
  }
  return text;
}

TEST(Markup, ALookupFollowsOnlyTheFirstChildOfEachName) {
  Node document = TML::unserialize("a c=1 c=2\na b=3");
  EXPECT_EQ(document["a/c"].text(), "1");
  // The lookup enters the first `a`, which has no `b`, and does not turn back to the second one.
  // `find` below searches both.
  EXPECT_FALSE(document["a/b"]);
  EXPECT_FALSE(document["*"]);
  EXPECT_EQ(document.find("a/b").size(), 1u);
}

TEST(Markup, OnlyCreatingAPathAddsToTheTree) {
  Node document;
  // Square brackets give a missing path a node outside the tree, so this value is lost.
  // Parentheses create the path instead.
  document["x"].setValue("lost");
  EXPECT_FALSE(document);
  document("a/b/c").setValue("1");
  document("a/d");
  document("a/b/c").setValue("2");
  EXPECT_TRUE(document);
  EXPECT_EQ(outline(document), "a(b(c<2>) d)");

  // The new content is a descendant of the node it replaces, and must survive the release of the
  // old tree.
  document = document["a/b"];
  EXPECT_EQ(outline(document), "c<2>");
}

TEST(Markup, ValuesAreReadWithoutTheirBlanks) {
  Node node;
  // The value needs more than 32 bits.
  EXPECT_EQ(node.setValue("  0x100008000\n").natural(), 0x1'0000'8000u);
  EXPECT_TRUE(node.setValue(" true ").boolean());
  for (const char* text : {"True", "1", ""}) EXPECT_FALSE(node.setValue(text).boolean());
}

TEST(Markup, QueriesSelectByNameConditionAndPosition) {
  // The values of the four top nodes, a to d, and of the pins, p to r, serve as short names for
  // the nodes a query finds.
  Node document = TML::unserialize(
      "map=a size=0x2000\n"
      "  type:  ROM\n"
      "  pin=p\n"
      "mask=b size=9\n"
      "map=c size=4096 type=ROM pin=q pin=r\n"
      "map: d\n");
  const std::pair<const char*, const char*> cases[] = {
      {"map", "acd"},           {"ma?k", "b"},
      {"*/pin", "pqr"},         {"*/pin[0]", "pq"},
      {"map[1]", "c"},          {"map[1-]", "cd"},
      {"map[-1]", "ac"},        {"map[]", "a"},
      {"map[5]", ""},           {"map[1", ""},
      {"map(size", ""},         {"map()", "acd"},
      {"*(pin)", "ac"},         {"*(pin[1])", "c"},
      {"*(=d)", "d"},           {"*(type = ROM)", "c"},
      {"*(type=*ROM)", "ac"},   {"*(type!=ROM)", "a"},
      {"*(pin=r)", ""},         {"*(size=8192)", ""},
      {"*(size>4096)", "a"},    {"*(size>=4096)", "ac"},
      {"*(size<4096)", "b"},    {"*(size<=4096)", "bc"},
      {"*(size=<4096)", ""},    {"*(size<=4096,pin)", "c"},
      {"*(size<5000)[1]", "c"},
  };
  for (auto [query, expected] : cases) {
    string found;
    for (const Node& node : document.find(query)) found.append(node.text());
    EXPECT_EQ(found, expected) << query;
  }
}

TEST(Tml, ReadsEveryFormAndReadsBackWhatItWrites) {
  const std::pair<const char*, const char*> cases[] = {
      {"a:b\nc: d \ne:", "a<b> c< d > e"},
      {"Az-0.9=\nb= c", "Az-0.9 b(c)"},
      {"a=1\t2:,=  b c:d e=\"", "a<1\t2:,=>(b c<d e=\">)"},
      {"a=\"x y\" b=\"\" c", "a<x y>(b c)"},
      {"a=x //note\nb=x//note\nc://note", "a<x> b<x//note> c<//note>"},
      {" // note\n\t\na\r\n b\r c\n\n// note\n  d\n", "a(b c(d))"},
      {"a x\n    b\n  c\n\t\t\td\ne", "a(x b c(d)) e"},
      {"a=1\n    b\n  :2\n  c\n  : 3", "a<1\n2\n 3>(b c)"},
      {"a\n :\nb\n :\n :\nc:\n :x\nd:x\n :", "a b<\n> c<\nx> d<x\n>"},
      {"a:caf\xc3\xa9", "a<caf\xc3\xa9>"},
  };
  for (auto [text, expected] : cases) {
    Node document = TML::unserialize(text);
    EXPECT_EQ(outline(document), expected);
    // Writing may choose another notation, but reading it back must give the same tree.
    EXPECT_EQ(outline(TML::unserialize(TML::serialize(document))), expected);
  }
  // The text ends at the null byte. The underscore behind it would otherwise be an error.
  EXPECT_EQ(outline(TML::unserialize({"a=1", '\0', "\n_"})), "a<1>");
}

TEST(Tml, AnyErrorEmptiesTheWholeDocument) {
  for (const char* line : {"a ", "a=b ", "a=\"b\" ", "a\tb", "rom_a", "_a", ":a", "a _", "a /", "a=b\"",
                           "a=\"b", "a=\"b\n \"", "a=\"b\"\"c\"", "a//note", "a b=\"", "\xc3\xa9"}) {
    // The faulty line stands between two good ones, and neither of these may remain.
    EXPECT_FALSE(TML::unserialize({"good\n", line, "\ngood"})) << line;
  }
  EXPECT_FALSE(TML::unserialize("// note\n a\nb"));
  EXPECT_FALSE(TML::unserialize(""));
}

TEST(Tml, ExtremeNestingIsAnError) {
  auto nested = [](int depth) {
    string text;
    // Pads the name to a width of `level`, so each line is one blank deeper and becomes the child
    // of the line before.
    for (int level = 1; level <= depth; level++) text.append(string("a").size(level), '\n');
    return TML::unserialize(text);
  };
  // The limit lies somewhere between these depths.
  EXPECT_TRUE(nested(200));
  EXPECT_FALSE(nested(2000));
}

TEST(Tml, WritesOneNodeToALine) {
  Node document = TML::unserialize("board region=ntsc\n rom volatile\n note:first\n  :second\ntitle:  Game");
  // Attributes become child nodes on their own lines, values follow a colon, and a value of
  // several lines is spread over lines that start with one. The blanks before "Game" belong to the
  // value and are kept.
  EXPECT_EQ(TML::serialize(document),
            "board\n"
            "  region:ntsc\n"
            "  rom\n"
            "    volatile\n"
            "  note\n"
            "    :first\n"
            "    :second\n"
            "title:  Game\n");
  // The second argument is the starting depth, at two blanks a level.
  EXPECT_EQ(TML::serialize(document["board/rom"], 1), "  rom\n    volatile\n");
}

}  // namespace
}  // namespace Tests
