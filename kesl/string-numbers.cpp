// Numbers to and from text, fixed widths and placeholders.
#include <algorithm>

#include "kesl/string.hpp"

namespace kesl {

namespace {

// The worth of a digit; for any other character, more than any radix allows.
uint digitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return UINT32_MAX;
}

// Stops at the first character that is no digit in this radix, and returns `value` unchanged if
// there was none before it. "34" in radix 10 with a running value of 12 gives 12 * 10 + 3 = 123,
// then 1234. Larger numbers wrap at 128 bits.
uint128 readDigits(std::string_view text, uint radix, uint128 value) {
  for (char character : text) {
    if (character == '\'') continue;
    uint digit = digitValue(character);
    if (digit >= radix) break;
    value = value * radix + digit;
  }
  return value;
}

// Steps over whichever of the prefixes the text begins with; false when there is none.
bool skipPrefix(std::string_view& text, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view prefix : prefixes) {
    if (!text.starts_with(prefix)) continue;
    text.remove_prefix(prefix.size());
    return true;
  }
  return false;
}

bool skipHexPrefix(std::string_view& text) { return skipPrefix(text, {"$", "0x", "0X"}); }

// The length of the placeholder that opens a text, braces included; 0 when none does.
size_t placeholderLength(std::string_view text) {
  if (!text.starts_with('{')) return 0;
  // For "{12}" the first non-digit is at 3, so the length is 4. "{}" stops at 1 and an unclosed
  // "{12" finds nothing; both give 0.
  size_t close = text.find_first_not_of("0123456789", 1);
  return close > 1 && close < text.size() && text[close] == '}' ? close + 1 : 0;
}

}  // namespace

uint128 toBinary_(string_view text, uint128 value) { return readDigits(text, 2, value); }
uint128 toOctal_(string_view text, uint128 value) { return readDigits(text, 8, value); }
uint128 toDecimal_(string_view text, uint128 value) { return readDigits(text, 10, value); }
uint128 toHex_(string_view text, uint128 value) { return readDigits(text, 16, value); }

uint128 toHex(string_view text) {
  std::string_view digits = text;
  skipHexPrefix(digits);
  return toHex_(digits);
}

uint128 toNatural(string_view text) {
  std::string_view digits = text;
  if (skipHexPrefix(digits)) return toHex_(digits);
  if (skipPrefix(digits, {"%", "0b", "0B"})) return toBinary_(digits);
  if (skipPrefix(digits, {"0o", "0O"})) return toOctal_(digits);
  // A leading zero alone does not mean octal: "017" is 17.
  return toDecimal_(digits);
}

string hex(uint128 value, int64 precision, char fill) {
  // 32 digits of 4 bits hold any 128-bit value. The loop runs at least once, so 0 becomes "0".
  char digits[32];
  char* first = std::end(digits);
  do {
    *--first = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value);

  string text = std::string_view(first, std::end(digits));
  // This cuts as well as pads: 0x1234 at precision 2 leaves "34".
  if (precision) text.size(precision, fill);
  return text;
}

string& string::size(int length, char fill) {
  bool alignRight = length >= 0;
  // Negating after the conversion to unsigned also works for the lowest int, which has no positive
  // counterpart.
  uint width = alignRight ? uint(length) : -uint(length);
  // "abcd" at width 2 loses its front and becomes "cd"; at -2 it becomes "ab".
  if (width <= _size) return remove(alignRight ? 0 : width, _size - width);

  uint used = _size;
  char* text = resize(width).get();
  std::fill(text + used, text + width, fill);
  // The fill was added behind the text, so it is turned to the front: "7" at width 3 with '0' goes
  // from "700" to "007".
  if (alignRight) std::rotate(text, text + used, text + width);
  return *this;
}

string& string::format(const string_format& items) {
  string result;
  result.reserve(_capacity);
  for (std::string_view rest = *this; !rest.empty();) {
    size_t length = placeholderLength(rest);
    // Reading stops at the closing brace. Without a placeholder the length is 0, and the index
    // goes unused.
    uint index = toDecimal_(rest.substr(1, length));
    if (length && index < items.size()) {
      // Inserted items are not scanned again, so a "{0}" inside one stays as it is. A placeholder
      // with no item is copied as plain text below.
      result.append(items[index]);
      rest.remove_prefix(length);
    } else {
      result.append(rest.front());
      rest.remove_prefix(1);
    }
  }
  return *this = std::move(result);
}

}  // namespace kesl
