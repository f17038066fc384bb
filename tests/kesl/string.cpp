/*
 * Pins the behaviour of the string class, its views and lists, and the conversions between numbers
 * and text. The first tests look at storage: short text lies inside the object, longer text in a
 * block that copies share until one of them writes. The others give small inputs and exact
 * results, mostly at the edges: empty operands, zero limits, embedded zero bytes and values that
 * overflow.
 */
#include "kesl/string.hpp"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using namespace kesl;

string letters(uint count) { return string().size(count, 'x'); }

TEST(String, GrowsFromInlineTextThroughBlocksOneShortOfAPowerOfTwo) {
  string text;
  // 23 characters fit in the object itself. The blocks after that hold 31, 63 and 127, which
  // leaves one byte of each power of two for the terminator.
  for (uint capacity : {23, 31, 63, 127}) {
    while (text.size() < capacity) {
      text.append('x');
      ASSERT_EQ(text.capacity(), capacity);
      ASSERT_EQ(std::strlen(text.data()), text.size());
    }
  }
  EXPECT_EQ(text.reserve(10).resize(1).capacity(), 127u);
  EXPECT_EQ(string().reserve(23).capacity(), 23u);
}

TEST(String, CopiesShareABlockUntilOneOfThemWrites) {
  // At 41 characters this is too long for inline storage, so copies do share a block. The spaces,
  // the comma and the capital A give each write below something to change.
  const string original{" A,", letters(37), " "};
  void (*const writes[])(string&) = {
      [](string& text) { text.append("!"); },         [](string& text) { text.get()[0] = '!'; },
      [](string& text) { text.resize(3); },           [](string& text) { text.strip(); },
      [](string& text) { text.trimRight(" "); },      [](string& text) { text.remove(1, 1); },
      [](string& text) { text.replace(",", ";"); },   [](string& text) { text.transform("x", "y"); },
      [](string& text) { text.downcase(); },          [](string& text) { text.size(50, '*'); },
      [](string& text) { text.append(letters(99)); },
  };
  for (auto write : writes) {
    string copy = original;
    // A replace that finds nothing must not detach the copy, so both still point to the same text.
    EXPECT_EQ(copy.replace("absent", "").data(), original.data());
    write(copy);
    EXPECT_NE(copy, original);
    EXPECT_STREQ(original.data(), string(" A,", letters(37), " ").data());
  }
}

TEST(String, AMoveHandsOverTheBlockAndSelfAssignmentChangesNothing) {
  string source = letters(40);
  const char* block = source.data();
  string target = std::move(source);
  string& same = target;
  target = same;
  // Moving a string onto itself must not release the block first, as that block is also the
  // source.
  target = std::move(same);
  EXPECT_EQ(target.data(), block);
  EXPECT_EQ(target, letters(40));
  EXPECT_STREQ(source.data(), "");
  EXPECT_EQ(source.capacity(), 23u);
}

TEST(String, MayBeAppendedToItself) {
  // 5 doubles within inline storage, 20 moves from there to a block, and 31 and 40 outgrow the
  // block they have. When the text moves, the operand moves with it, so it must not be read from
  // the old place after that is released.
  for (uint size : {5, 20, 31, 40}) {
    string text{"a", letters(size - 1)};
    const string twice{text, text};
    EXPECT_EQ(text.append(text), twice);
  }
}

TEST(String, EachKindOfPieceHasItsText) {
  const char* null = nullptr;
  const char field[8] = "ab";
  EXPECT_EQ(string(true, false, null, field, 'c'), "truefalseabc");
  // A uint8 is written as a number and not as a character, and uint3(15) has already wrapped to 7.
  EXPECT_EQ(string(0u, ' ', uint8(65), ' ', uint3(15), ' ', UINT64_MAX), "0 65 7 18446744073709551615");
  EXPECT_EQ(string(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(string(string('a', '\0', 'b'), 'c'), std::string_view("a\0bc", 4));
}

TEST(String, AViewOwnsTheTextThatWasBuiltForIt) {
  string_view pieces{letters(30), 12u};
  // The string that hex returns is gone after this line, so the view has to keep the text itself
  // and hand it on when moved.
  string_view temporary = hex(0xabc);
  string_view moved = std::move(temporary);
  EXPECT_EQ(string_view(pieces), string(letters(30), "12"));
  EXPECT_EQ(moved, "abc");
}

TEST(String, PrintWritesItsPiecesAndNothingMore) {
  testing::internal::CaptureStdout();
  print("a", 1u);
  print("b");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a1b");
}

TEST(String, ASliceStopsAtTheEndOfAStringButTakesAWholeField) {
  EXPECT_EQ(slice("abcdef", 2), "cdef");
  EXPECT_EQ(slice("abcdef", 1, 2), "bc");
  EXPECT_EQ(slice("abcdef", 6), "");
  EXPECT_EQ(slice("abcdef", -1), "");
  EXPECT_EQ(slice(string("abc"), 1, 100), "bc");
  // With a length given, an array is taken as a field and the zero inside it is kept. A field that
  // begins with zero, as in the next line, is empty.
  EXPECT_EQ(slice("ab\0cd", 0, 5), std::string_view("ab\0cd", 5));
  EXPECT_EQ(slice("\0abcd", 0, 5), "");
}

TEST(String, FindGivesTheFirstWholeOccurrence) {
  EXPECT_EQ(*string("a/b/c").find("/"), 1u);
  EXPECT_EQ(*string("aa", '\0', "ab").find("ab"), 3u);
  EXPECT_FALSE(string("abc").find(""));
}

TEST(String, AnOperandLongerThanTheTextMatchesNothing) {
  // Both texts are shorter than the four-character operand, where an unsigned difference of the
  // sizes would wrap to a huge count.
  for (const string text : {"", "ab"}) {
    EXPECT_FALSE(text.find("abab"));
    EXPECT_FALSE(text.endsWith("abab"));
    EXPECT_EQ(string(text).trimRight("abab").replace("abab", "x").format({"x"}), text);
    EXPECT_EQ(text.split("abab"), string_vector{text});
  }
}

TEST(String, TrimsStripsAndRemoves) {
  EXPECT_EQ(string("a///").trimRight("/"), "a");
  EXPECT_EQ(string("a///").trimRight("/", 1), "a//");
  EXPECT_EQ(string("a/").trimRight("/", 0).trimRight(""), "a/");
  EXPECT_EQ(string("abab").trimRight("ab"), "");
  EXPECT_EQ(string(" \t a b \r\n").strip(), "a b");
  EXPECT_EQ(string("\t\n").strip(), "");
  // Vertical tab and form feed do not count as space here.
  EXPECT_EQ(string("\va\f").strip(), "\va\f");
  EXPECT_EQ(string("abcdef").remove(1, 3), "aef");
  // A count past the end removes the rest, and a start past the end removes nothing.
  EXPECT_EQ(string("abcdef").remove(2, UINT32_MAX).remove(9, 1), "ab");
}

TEST(String, ReplacesFromTheLeftWithoutOverlap) {
  EXPECT_EQ(string("a b  c").replace(" ", ""), "abc");
  // The inserted text is not searched again, or this would never end.
  EXPECT_EQ(string("xax").replace("x", "xx"), "xxaxx");
  EXPECT_EQ(string("xax").replace("x", "yy", 1), "yyax");
  EXPECT_EQ(string("aaa").replace("aa", "b"), "ba");
  EXPECT_EQ(string("aaa").replace("aa", "bbb"), "bbba");
  EXPECT_EQ(string("aaa").replace("", "b").replace("a", "b", 0), "aaa");
}

TEST(String, MapsEachCharacterOnce) {
  // The first rule for a character wins, so the second a, to z, has no effect. A result is not
  // mapped again: a becomes b and stays b.
  EXPECT_EQ(string("abc").transform("aba", "baz"), "bac");
  EXPECT_EQ(string("abc").transform("ab", "x"), "abc");
  // @ and [ are the neighbours of A and Z in ASCII, and a byte above 127 stays as it is.
  EXPECT_EQ(string("@AZ[\xc9").downcase(), "@az[\xc9");
}

TEST(String, SplitKeepsEmptyItemsAndTheRest) {
  EXPECT_EQ(string("a,b,,c,").split(","), (string_vector{"a", "b", "", "c", ""}));
  // The limit counts cuts and not items: one cut leaves two items, the second with the rest of the
  // text.
  EXPECT_EQ(string("k<=v<=w").split("<=", 1), (string_vector{"k", "v<=w"}));
  EXPECT_TRUE(string("abc").split("").empty());
  EXPECT_TRUE(string("a,b").split(",", 0).empty());
}

TEST(String, OrdersBySignedBytes) {
  // As a signed byte 0xe9 is -23, which is less than the zero that ends "ab", so the longer text
  // comes first.
  string_vector items{"abd", "abc", "ab", "ab\xe9", "", "B"};
  items.sort();
  EXPECT_EQ(items, (string_vector{"", "B", "ab\xe9", "ab", "abc", "abd"}));
  EXPECT_FALSE(string("abc") < "abc");
}

TEST(String, WildcardsCoverTheWholeText) {
  const string_vector items{"", "a", "abc", "acb", "axxbyyc", "abcbc", "ABC"};
  EXPECT_EQ(items.match("*"), items);
  EXPECT_EQ(items.match("?"), string_vector{"a"});
  // In "abcbc" the star has to run past the first c, since the pattern must end where the text
  // does.
  EXPECT_EQ(items.match("a*b*c"), (string_vector{"abc", "axxbyyc", "abcbc"}));
  EXPECT_EQ(items.match("*bc**"), (string_vector{"abc", "abcbc"}));
  EXPECT_TRUE(items.match("ab").empty());
}

TEST(String, AListTakesOneItemForEachValueEvenItsOwn) {
  string_vector items{letters(30)};
  // The last value refers to an item of the list that is growing, so it must survive a move of the
  // items.
  items.append("b", 7u, items[0]);
  EXPECT_EQ(items, (string_vector{letters(30), "b", "7", letters(30)}));
  EXPECT_EQ(*items.find("b"), 1u);
  EXPECT_FALSE(items.find("B"));
}

TEST(NumberText, FitsAWidthFromEitherSide) {
  EXPECT_EQ(hex(0), "0");
  EXPECT_EQ(hex(255, 4), "00ff");
  // A positive width keeps the right end and pads on the left; a negative one keeps the left end
  // and pads on the right.
  EXPECT_EQ(hex(0x12345, 4), "2345");
  EXPECT_EQ(hex(0x12345, -6, ' '), "12345 ");
  EXPECT_EQ(hex(~uint128(0)), "ffffffffffffffffffffffffffffffff");
  EXPECT_EQ(string("abcdef").size(-2), "ab");
  EXPECT_EQ(string("abc").size(3).size(-3), "abc");
  EXPECT_EQ(string("abc").size(0), "");
}

TEST(NumberText, ThePrefixTellsTheRadix) {
  // Reading stops at the first character that is no digit of the radix: "0o178" gives octal 17,
  // which is 15. A leading zero alone does not mean octal, an apostrophe between digits is
  // skipped, and a sign or a space at the start gives 0.
  const std::pair<const char*, uint> cases[] = {
      {"$1F", 31},   {"0x1f", 31}, {"0X1Fg", 31}, {"%101", 5}, {"0b102", 2},      {"0B101", 5},
      {"0o178", 15}, {"0O7", 7},   {"017", 17},   {"12a", 12}, {"12'345", 12345}, {"0x", 0},
      {"$", 0},      {"", 0},      {"-5", 0},     {" 5", 0},   {"$0x5", 0},
  };
  for (auto [text, value] : cases) EXPECT_EQ(toNatural(text), value) << text;
  EXPECT_EQ(toNatural("340282366920938463463374607431768211455"), ~uint128(0));
  // This is 2 to the power of 128 plus 1, so it wraps to 1.
  EXPECT_EQ(toNatural("340282366920938463463374607431768211457"), 1u);
  // For toHex the b of "0b1f" is a digit and no binary prefix.
  for (const char* text : {"0b1f", "$b1f", "0xb1f-0"}) EXPECT_EQ(toHex(text), 0xb1fu) << text;
  EXPECT_EQ(toHex_("34", 0x12), 0x1234u);
}

TEST(NumberText, OnlyWellFormedPlaceholdersAreFilled) {
  // Filled text is not scanned again, so the {0} inside "long{0}" stays. 4294967296 is 2 to the
  // power of 32 and wraps to index 0, while an index without an argument leaves its placeholder as
  // it was.
  const std::pair<const char*, const char*> cases[] = {
      {"{1}+{0}", "long{0}+a"},
      {"{00}", "a"},
      {"{{0}}", "{a}"},
      {"{4294967296}", "a"},
      {"{2}{a}{}{$0}{0", "{2}{a}{}{$0}{0"},
  };
  for (auto [text, filled] : cases) EXPECT_EQ(string(text).format({"a", "long{0}"}), filled);
}

}  // namespace
}  // namespace Tests
