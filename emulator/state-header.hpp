// What every machine's save state begins with.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "emulator/emulator.hpp"
#include "kesl/string.hpp"

namespace Emulator {

struct StateHeader {
  explicit StateHeader(string_view sha256 = "") : hash(sha256) {}

  void serialize(serializer& s) { s(signature, version, hash, description); }

  // Reads the header of a state that should have `size` bytes, and says whether the rest can be loaded.
  // The hash is not compared, so that a state outlives a patch to its game.
  static bool accept(serializer& s, uint size) {
    if (!s.loading() || s.capacity() - s.size() < size) return false;
    StateHeader ours, theirs;
    theirs.serialize(s);
    return theirs.signature == ours.signature && theirs.version.text() == ours.version.text();
  }

private:
  // Text in a field of fixed size, padded with zeros.
  template <uint Size>
  struct Field : std::array<char, Size> {
    Field(string_view text = "") : std::array<char, Size>{} {
      std::copy_n(text.data(), std::min(text.size(), Size), this->begin());
    }

    std::string_view text() const { return {this->begin(), std::ranges::find(*this, 0)}; }
  };

  Field<4> signature{"QRZ1"};
  Field<16> version{SerializerVersion};
  Field<64> hash;
  Field<512> description;
};

}  // namespace Emulator
