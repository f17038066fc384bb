// Text, as plain bytes with no character set. A string holds up to 23 characters in itself; longer text lives
// in a heap block that copies share until one of them writes. Strings are built from pieces, as in
// string{"bank ", hex(bank, 2), " of ", count}, and operations that change one work in place and return it.
#pragma once

#include <string_view>
#include <type_traits>

#include "kesl/maybe.hpp"
#include "kesl/primitives.hpp"
#include "kesl/vector.hpp"

namespace kesl {

struct string;
struct string_format;
struct string_vector;

// The limit for operations that should act on every occurrence.
inline constexpr int64 Unlimited = INT64_MAX;

template <typename T>
concept Textual = std::is_convertible_v<const T&, std::string_view>;

template <typename T>
concept Printable = Textual<T> ||(std::is_convertible_v<const T&, uint64> && !std::is_floating_point_v<T>);

// A lone number becomes text only when that is asked for.
template <typename... Pieces>
concept LoneNumber = sizeof...(Pieces) == 1 && (!Textual<Pieces> && ...);

// The characters of one piece: text as it is, a flag as "true" or "false", an integer in decimal.
struct stringify {
  template <Printable T>
  explicit stringify(const T& value) {
    if constexpr (std::is_convertible_v<const T&, const char*>) {
      if (const char* text = value) _text = text;
    } else if constexpr (Textual<T>) {
      _text = value;
    } else if constexpr (std::is_same_v<T, bool>) {
      _text = value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, char>) {
      _buffer[0] = value;
      _text = {_buffer, 1};
    } else if constexpr (std::is_signed_v<decltype(+value)>) {
      int64 number = value;
      decimal(number < 0 ? -uint128(number) : uint128(number), number < 0);
    } else {
      decimal(value, false);
    }
  }

  stringify(const stringify&) = delete;
  std::string_view text() const { return _text; }

private:
  void decimal(uint128 magnitude, bool negative);

  std::string_view _text;
  char _buffer[40];
};

// The parameter type for text. It borrows a string or a C string, which it measures when first asked;
// built from a temporary or from several pieces, it owns the text. Its copies only borrow.
struct string_view {
  string_view() = default;
  string_view(const char* text) : _data(text ? text : ""), _size(Unmeasured), _bounded(!text) {}
  string_view(std::string_view text) : _data(text.empty() ? "" : text.data()), _size(text.size()) {}
  string_view(const string& text);
  string_view(string&& text);
  string_view(const string_view& source)
      : _data(source._data), _size(source._size), _bounded(source._bounded) {}
  string_view(string_view&& source) noexcept : string_view(source) { std::swap(_owned, source._owned); }
  string_view& operator=(const string_view&) = delete;
  ~string_view();

  template <Printable... Pieces>
  requires(sizeof...(Pieces) > 1 || LoneNumber<Pieces...>) explicit(LoneNumber<Pieces...>)
      string_view(const Pieces&... pieces);

  const char* data() const { return _data; }
  bool empty() const { return !size(); }
  const char* begin() const { return _data; }
  const char* end() const { return _data + size(); }
  char operator[](uint index) const { return _data[index]; }
  operator std::string_view() const { return {_data, size()}; }

  uint size() const {
    if (_size == Unmeasured) _size = std::char_traits<char>::length(_data);
    return _size;
  }

  // Whether a pattern covers the whole text: "*" stands for any run of characters, "?" for any one.
  bool match(string_view pattern) const;

private:
  friend string slice(string_view text, int offset, int length);
  static constexpr int32 Unmeasured = -1;

  string* _owned = nullptr;
  const char* _data = "";
  mutable int32 _size = 0;
  bool _bounded = true;  // false for a C string, which may be part of a longer field
};

struct string {
  string() = default;
  string(const string& source);
  string(string&& source) noexcept;
  string& operator=(const string& source);
  string& operator=(string&& source) noexcept;

  template <Printable... Pieces>
  explicit(LoneNumber<Pieces...>) string(const Pieces&... pieces) {
    append(pieces...);
  }

  ~string() {
    if (onHeap()) release();
  }

  // The whole of a file; empty when it cannot be read.
  static string read(string_view path);

  // The characters, always followed by a zero. `get` is for writing: it ends any sharing first.
  const char* data() const { return onHeap() ? _storage.heap.text : _storage.text; }
  char* get();

  uint size() const { return _size; }
  uint capacity() const { return _capacity; }
  bool empty() const { return !_size; }
  explicit operator bool() const { return _size; }
  const char* begin() const { return data(); }
  const char* end() const { return data() + _size; }
  char operator[](uint index) const { return data()[index]; }
  operator std::string_view() const { return {data(), _size}; }

  string& reset() { return *this = string(); }
  string& reserve(uint capacity);
  // Characters gained are undefined until the caller writes them.
  string& resize(uint size);

  template <Printable... Pieces>
  string& append(const Pieces&... pieces) {
    (_append(stringify(pieces)), ...);
    return *this;
  }

  maybe<uint> find(string_view text) const;
  bool beginsWith(string_view text) const;
  bool endsWith(string_view text) const;
  bool match(string_view pattern) const { return string_view(*this).match(pattern); }

  // Cuts at no more than `limit` separators; the last item is whatever remains.
  string_vector split(string_view separator, int64 limit = Unlimited) const;

  string& trimRight(string_view text, int64 limit = Unlimited);
  // Removes spaces, tabs, carriage returns and line feeds from both ends.
  string& strip();
  string& remove(uint offset, uint length);
  string& replace(string_view from, string_view to, int64 limit = Unlimited);
  // Turns each character found in `from` into the one at the same place in `to`.
  string& transform(string_view from, string_view to);
  string& downcase();

  // Pads or cuts to a width: a positive one keeps the text to the right, a negative one to the left.
  string& size(int length, char fill = ' ');
  // Puts item N in the place of each "{N}".
  string& format(const string_format& items);

  // Bytes order as signed values, the closing zero among them.
  bool operator<(string_view text) const;

private:
  static constexpr uint InlineCapacity = 23;

  bool onHeap() const { return _capacity > InlineCapacity; }
  bool shared() const { return onHeap() && *_storage.heap.references > 1; }
  void _append(const stringify& piece);
  void _allocate(uint capacity);
  string& _replace(string_view from, string_view to, uint count);
  void release();

  union Storage {
    char text[InlineCapacity + 1] = {};
    struct {
      char* text;
      uint32* references;  // in the same block, behind the text
    } heap;
  } _storage;
  uint _capacity = InlineCapacity;
  uint _size = 0;
};

inline string_view::string_view(const string& text) : _data(text.data()), _size(text.size()) {}

inline string_view::~string_view() { delete _owned; }

template <Printable... Pieces>
requires(sizeof...(Pieces) > 1 || LoneNumber<Pieces...>) string_view::string_view(const Pieces&... pieces)
    : string_view(string(pieces...)) {}

bool operator==(const string_view& left, const string_view& right);

struct string_vector : vector<string> {
  using vector::vector;
  string_vector() = default;
  string_vector(vector<string> items) : vector(std::move(items)) {}

  // One item for each value.
  template <Printable... Values>
  string_vector& append(const Values&... values) {
    vector<string> items{string(values)...};  // first, because a value may be one of the list's own items
    appendAll(items);
    return *this;
  }

  // The items that a wildcard pattern matches, in their order.
  string_vector match(string_view pattern) const;

private:
  friend string;
  void _split(std::string_view source, std::string_view separator, int64 limit);
};

// The items for the placeholders of `string::format`.
struct string_format : string_vector {
  using string_vector::string_vector;
};

// `length` characters from `offset` on, or all of them for a negative length. The length is cut to a string's
// end, but not to a C string's first zero: that lets a fixed field be taken whole.
string slice(string_view text, int offset = 0, int length = -1);

// Lower-case hexadecimal digits, fitted to `precision` as by `string::size` unless that is 0.
string hex(uint128 value, int64 precision = 0, char fill = '0');

// The digits at the start of a text, added to a running value. Apostrophes among them are skipped.
uint128 toBinary_(string_view text, uint128 value = 0);
uint128 toOctal_(string_view text, uint128 value = 0);
uint128 toDecimal_(string_view text, uint128 value = 0);
uint128 toHex_(string_view text, uint128 value = 0);

// A hexadecimal number, with or without "$" or "0x" before it.
uint128 toHex(string_view text);

// A number whose prefix tells its radix: "$" or "0x", "%" or "0b", "0o", or none for decimal.
uint128 toNatural(string_view text);

// Writes to standard output, adding no line feed.
void print(const string& text);

template <Printable... Pieces>
void print(const Pieces&... pieces) {
  const string text(pieces...);
  print(text);
}

}  // namespace kesl
