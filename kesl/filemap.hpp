// A disk file mapped into memory. The mapping is shared, so what is written to it reaches the disk.
#pragma once

#include "kesl/file.hpp"

namespace kesl {

struct filemap {
  // As for `file`, except that no mode empties an existing file.
  using mode = file::mode;

  filemap() = default;
  filemap(const filemap&) = delete;
  filemap& operator=(const filemap&) = delete;
  ~filemap() { close(); }

  // An empty file or a device opens with nothing mapped.
  bool p_open(const string& path, mode access);
  void close();

  uint8* data() { return bytes; }
  const uint8* data() const { return bytes; }
  uint size() const { return length; }

private:
  uint8* bytes = nullptr;
  uint length = 0;
  int descriptor = -1;
};

}  // namespace kesl
