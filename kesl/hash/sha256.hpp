// SHA-256, as FIPS 180-4 defines it. Games are identified by this digest of their ROMs.
#pragma once

#include <array>

#include "kesl/hash/hash.hpp"

namespace kesl::Hash {

struct SHA256 final : Hash {
  SHA256() { reset(); }
  SHA256(const uint8* data, uint64 size) : SHA256() { input(data, size); }

  void reset() override;
  void input(uint8 data) override;
  void input(const uint8* data, uint64 size);
  vector<uint8> output() const override;

private:
  static constexpr uint BlockSize = 64;

  void compress();

  std::array<uint32, BlockSize / 4> block;
  std::array<uint32, 8> state;
  uint64 length;
};

}  // namespace kesl::Hash
