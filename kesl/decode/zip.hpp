// Lists the entries of a ZIP archive and extracts those that are stored or deflated.
// Every offset and size in the archive is checked; the CRCs are not.
#pragma once

#include <span>

#include "kesl/filemap.hpp"
#include "kesl/maybe.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"

namespace kesl::Decode {

struct ZIP {
  enum Method : uint { Stored = 0, Deflated = 8 };

  struct File {
    string name;
    const uint8* data = nullptr;  // points into the archive, which is never copied
    uint size = 0;
    uint compressedSize = 0;
    uint method = Stored;
    uint32 checksum = 0;
  };

  bool open(const string& path);

  // The bytes must outlive every use of the entries.
  bool open(const uint8* data, uint size);

  // Empty when the entry is damaged or uses another method.
  vector<uint8> extract(const File& entry) const;

  // In the order of the central directory.
  vector<File> file;

private:
  bool holds(uint64 offset, uint64 length) const { return offset + length <= archive.size(); }
  uint64 field(uint64 offset, uint length) const;
  maybe<uint> findEndRecord() const;
  bool listEntries(uint64 record);

  filemap mapping;
  std::span<const uint8> archive;
};

}  // namespace kesl::Decode
