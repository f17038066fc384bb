// The files that fixtures.py wrote at build time.
#pragma once

#include <span>
#include <vector>

#include "kesl/file.hpp"

namespace Tests {

using Bytes = std::vector<kesl::uint8>;

inline kesl::string fixturePath(const kesl::string& name) { return kesl::string(TOVIK_FIXTURE_DIR, name); }

// An exact fit, so that the sanitizers notice a read of even one byte too many.
inline Bytes exactCopy(const auto& bytes) { return Bytes(bytes.data(), bytes.data() + bytes.size()); }

inline Bytes fixture(const kesl::string& name) { return exactCopy(kesl::file::read(fixturePath(name))); }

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
