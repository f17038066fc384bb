// Searching, cutting and rewriting text.
#include <algorithm>

#include "kesl/string.hpp"

namespace kesl {

namespace {

constexpr size_t Absent = std::string_view::npos;

// Visits the position of each of the first `limit` occurrences of `wanted`, which never overlap.
void forOccurrences(std::string_view text, std::string_view wanted, int64 limit, auto visit) {
  // An empty text would be found at the same position again and again, until the limit ran out.
  if (wanted.empty()) return;
  for (size_t position = 0; limit > 0; limit--, position += wanted.size()) {
    position = text.find(wanted, position);
    if (position == Absent) return;
    visit(position);
  }
}

}  // namespace

bool operator==(const string_view& left, const string_view& right) {
  // The conversions select the standard comparison; comparing the operands themselves would call
  // this operator again.
  return std::string_view(left) == std::string_view(right);
}

bool string::operator<(string_view text) const {
  // Runs one past the shorter length, so that its closing zero takes part: "ab" against "abc" is
  // decided by 0 < 'c'. Because bytes are signed, "a" followed by byte 0x80 (-128) comes before
  // "a".
  for (uint index = 0; index <= std::min(_size, text.size()); index++) {
    int8 ours = data()[index];
    int8 theirs = index < text.size() ? text[index] : 0;
    if (ours != theirs) return ours < theirs;
  }
  return false;
}

bool string_view::match(string_view pattern) const {
  const char* text = begin();
  const char* wanted = pattern.begin();

  // After a mismatch the latest star takes one more character, and matching starts again behind it.
  const char* afterStar = nullptr;
  // Going back to the latest star is enough, since what came before it has already matched. "aab"
  // against "*ab" fails at its second character; the star then takes the first "a", and "ab"
  // matches.
  const char* starEnd = nullptr;

  while (text != end()) {
    bool more = wanted != pattern.end();
    if (more && *wanted == '*') {
      afterStar = ++wanted;
      starEnd = text;
    } else if (more && (*wanted == '?' || *wanted == *text)) {
      wanted++;
      text++;
    } else if (afterStar) {
      wanted = afterStar;
      text = ++starEnd;
    } else {
      return false;
    }
  }
  // Once the text is used up, only stars may remain, as they can stand for nothing.
  return std::all_of(wanted, pattern.end(), [](char character) { return character == '*'; });
}

string slice(string_view text, int offset, int length) {
  // A negative offset becomes a huge unsigned one and yields an empty string too.
  if (uint(offset) >= text.size()) return {};
  int rest = text.size() - offset;
  // With "abcdef" as a string, offset 4 and length 10, the length is cut to 2. For a C string it
  // stays 10, so the caller must know that those bytes can be read.
  if (length < 0 || (text._bounded && length > rest)) length = rest;
  return std::string_view(text.data() + offset, length);
}

maybe<uint> string::find(string_view text) const {
  // Stays unset when nothing is visited, which includes a search for empty text.
  maybe<uint> first;
  forOccurrences(*this, text, 1, [&](uint position) { first = position; });
  return first;
}

bool string::beginsWith(string_view text) const { return std::string_view(*this).starts_with(text); }

bool string::endsWith(string_view text) const { return std::string_view(*this).ends_with(text); }

string_vector string::split(string_view separator, int64 limit) const {
  string_vector items;
  // With an empty separator or no limit left, the list stays empty rather than holding the whole
  // text.
  if (limit > 0 && !separator.empty()) items._split(*this, separator, limit);
  return items;
}

void string_vector::_split(std::string_view source, std::string_view separator, int64 limit) {
  size_t start = 0;
  forOccurrences(source, separator, limit, [&](size_t position) {
    vector::append(source.substr(start, position - start));
    start = position + separator.size();
  });
  // "a,b,c" cut once at "," gives "a" and "b,c". A separator at the very end leaves an empty last
  // item.
  vector::append(source.substr(start));
}

string& string::trimRight(string_view text, int64 limit) {
  if (text.empty()) return *this;
  std::string_view kept = *this;
  // Only the view shrinks here, so `text` may be part of this string. The string itself is resized
  // once, and left alone when nothing was trimmed, which keeps a shared block shared.
  for (; limit > 0 && kept.ends_with(text); limit--) kept.remove_suffix(text.size());
  return kept.size() < _size ? resize(kept.size()) : *this;
}

string& string::strip() {
  constexpr std::string_view Blanks = " \t\r\n";
  std::string_view text = *this;
  size_t first = text.find_first_not_of(Blanks);
  if (first == Absent) return resize(0);
  // The tail goes first, so that `first` still holds for the second removal. Both positions are
  // found before `remove` can move the characters.
  return remove(text.find_last_not_of(Blanks) + 1, _size).remove(0, first);
}

string& string::remove(uint offset, uint length) {
  if (offset >= _size || !length) return *this;
  length = std::min(length, _size - offset);
  char* text = get();
  // The target lies before the source, so a forward copy may overlap: removing 2 at offset 1 turns
  // "abcdef" into "adef".
  std::copy(text + offset + length, text + _size, text + offset);
  return resize(_size - length);
}

string& string::replace(string_view from, string_view to, int64 limit) {
  uint count = 0;
  forOccurrences(*this, from, limit, [&](size_t) { count++; });
  return count ? _replace(from, to, count) : *this;
}

// The occurrences have been counted, so the result is sized once.
string& string::_replace(string_view from, string_view to, uint count) {
  // Occurrences do not overlap, so the subtraction cannot go below zero; the growth is computed in
  // 64 bits. Replacing "-" by "::" in "a-b-c" gives 5 - 2 + 4 = 7.
  uint64 size = _size - count * from.size() + uint64(count) * to.size();
  KESL_ASSERT(size <= INT32_MAX);
  // Building in a separate string keeps `from` and `to` readable even if they are views of this
  // one.
  string result;
  char* target = result.reserve(_capacity).resize(size).get();
  const char* kept = begin();
  forOccurrences(*this, from, count, [&](size_t position) {
    target = std::copy(kept, begin() + position, target);
    target = std::copy(to.begin(), to.end(), target);
    kept = begin() + position + from.size();
  });
  std::copy(kept, end(), target);
  return *this = std::move(result);
}

string& string::transform(string_view from, string_view to) {
  if (from.empty() || from.size() != to.size()) return *this;
  for (char& character : std::span(get(), _size)) {
    // Each character is looked up once, so "ab" to "ba" swaps the two letters. If `from` repeats a
    // character, its first place counts.
    if (size_t place = std::string_view(from).find(character); place != Absent) character = to[place];
  }
  return *this;
}

string& string::downcase() {
  for (char& character : std::span(get(), _size)) {
    // Only the letters A to Z change; other bytes, those above 127 among them, stay as they are.
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  }
  return *this;
}

string_vector string_vector::match(string_view pattern) const {
  string_vector matches;
  for (const string& item : *this) {
    if (item.match(pattern)) matches.append(item);
  }
  return matches;
}

}  // namespace kesl
