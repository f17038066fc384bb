// The files that fixtures.py wrote at build time.
#pragma once

#include <span>

#include "kesl/file.hpp"
#include "tests/support/bytes.hpp"

namespace Tests {

inline string fixturePath(const string& name) { return string(TOVIK_FIXTURE_DIR, name); }

inline Bytes fixture(const string& name) { return exactCopy(file::read(fixturePath(name))); }

// Calls `decode` with every truncation of a file, and with each of its bytes spoilt in several ways.
void forEachDamaged(const Bytes& intact, auto decode) {
  for (size_t index = 0; index < intact.size(); index++) {
    decode(exactCopy(std::span(intact).first(index)));
    for (int spoilt : {0x00, 0x7f, 0xff, intact[index] + 1}) {
      Bytes damaged = intact;
      damaged[index] = spoilt;
      decode(damaged);
    }
  }
}

}  // namespace Tests
