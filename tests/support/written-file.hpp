// A file that collects what is written to it in a vector.
#pragma once

#include <vector>

#include "kesl/vfs.hpp"

namespace Tests {

using namespace kesl;

struct WrittenFile final : vfs::file {
  explicit WrittenFile(std::vector<uint8>& bytes) : bytes(bytes) { bytes.clear(); }
  uint64 size() const override { return bytes.size(); }
  uint64 offset() const override { return bytes.size(); }
  void seek(int64, index) override {}
  uint8 read() override { return 0; }
  void write(uint8 data) override { bytes.push_back(data); }

  std::vector<uint8>& bytes;
};

}  // namespace Tests
