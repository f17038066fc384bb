// Read substitutions: a listed address reads as the code's data, always or only while it holds a given byte.
#pragma once

#include "emulator/emulator.hpp"
#include "kesl/maybe.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"

namespace Emulator {

struct Cheat {
  struct Code {
    uint address;
    uint data;
    maybe<uint> compare;
  };

  explicit operator bool() const { return !codes.empty(); }

  void reset() { codes.reset(); }
  void append(uint address, uint data, maybe<uint> compare = {});

  // Replaces the list. Each text holds codes joined by "+", in hexadecimal: address=data or
  // address=compare?data. Anything else is skipped.
  void assign(const string_vector& list);

  // The data of the first code that applies when `value` is read at `address`.
  maybe<uint> find(uint address, uint value) const;

private:
  vector<Code> codes;
};

}  // namespace Emulator
