#include "kesl/decode/zip.hpp"

#include "kesl/decode/inflate.hpp"

namespace kesl::Decode {

namespace {

constexpr uint32 EndSignature = 0x06054b50;
constexpr uint32 EntrySignature = 0x02014b50;

// The fixed parts of the records; names, extra fields and comments follow them.
constexpr uint EndRecordSize = 22;
constexpr uint EntryRecordSize = 46;
constexpr uint LocalHeaderSize = 30;

}  // namespace

bool ZIP::open(const string& path) {
  file.reset();
  if (mapping.p_open(path, filemap::mode::read) && open(mapping.data(), mapping.size())) return true;
  mapping.close();
  return false;
}

bool ZIP::open(const uint8* data, uint size) {
  archive = {data, size};
  file.reset();
  if (auto end = findEndRecord(); end && listEntries(field(end.get() + 16, 4))) return true;
  file.reset();
  return false;
}

vector<uint8> ZIP::extract(const File& entry) const {
  if (entry.method == Deflated) return inflateExactly({entry.data, entry.compressedSize}, entry.size);
  if (entry.method != Stored || entry.size > entry.compressedSize) return {};
  return vector<uint8>(std::span(entry.data, entry.size));
}

// A field outside the archive reads as 0.
uint64 ZIP::field(uint64 offset, uint length) const {
  return holds(offset, length) ? readLittle(&archive[offset], length) : 0;
}

// The end record is followed by a comment of any length, which must reach exactly to the end of the file.
maybe<uint> ZIP::findEndRecord() const {
  for (uint comment = 0; comment <= UINT16_MAX && comment + 2 * EndRecordSize < archive.size(); comment++) {
    uint record = archive.size() - EndRecordSize - comment;
    if (field(record, 4) == EndSignature && field(record + 20, 2) == comment) return record;
  }
  return {};
}

bool ZIP::listEntries(uint64 record) {
  while (field(record, 4) == EntrySignature) {
    uint nameLength = field(record + 28, 2);
    if (!holds(record, EntryRecordSize + nameLength)) return false;

    File entry;
    entry.method = field(record + 10, 2);
    entry.checksum = field(record + 16, 4);
    entry.compressedSize = field(record + 20, 4);
    entry.size = field(record + 24, 4);
    for (uint8 character : archive.subspan(record + EntryRecordSize, nameLength)) {
      if (!character) break;
      entry.name.append(char(character));
    }

    // The local header has a name and an extra field of its own, whose lengths may differ.
    uint64 header = field(record + 42, 4);
    uint64 contents = header + LocalHeaderSize + field(header + 26, 2) + field(header + 28, 2);
    if (!holds(contents, entry.compressedSize)) return false;
    entry.data = archive.data() + contents;
    file.append(entry);

    record += EntryRecordSize + nameLength + field(record + 30, 2) + field(record + 32, 2);
  }
  return true;
}

}  // namespace kesl::Decode
