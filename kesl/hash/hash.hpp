// What every message digest offers.
#pragma once

#include "kesl/primitives.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"

namespace kesl::Hash {

struct Hash {
  virtual void reset() = 0;
  virtual void input(uint8 data) = 0;

  // The digest of everything input so far. The message may go on afterwards.
  virtual vector<uint8> output() const = 0;

  // The same as lower-case hexadecimal text.
  string digest() const {
    string text;
    for (uint8 value : output()) text.append(hex(value, 2, '0'));
    return text;
  }

protected:
  ~Hash() = default;
};

}  // namespace kesl::Hash
