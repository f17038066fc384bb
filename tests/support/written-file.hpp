// A file that collects what is written to it in a vector.
#pragma once

#include "kesl/vfs.hpp"
#include "tests/support/bytes.hpp"

namespace Tests {

struct WrittenFile final : vfs::file {
  explicit WrittenFile(Bytes& bytes) : bytes(bytes) { bytes.clear(); }
  uint64 size() const override { return bytes.size(); }
  uint64 offset() const override { return bytes.size(); }
  void seek(int64, index) override {}
  uint8 read() override { return 0; }
  void write(uint8 data) override { bytes.push_back(data); }

  Bytes& bytes;
};

}  // namespace Tests
