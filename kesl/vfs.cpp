/*
 * Implements virtual files in memory and on disk, with the helpers they share. Bulk transfers pass
 * through the virtual block methods, whose defaults loop over single bytes. The memory variant
 * cuts transfers at its fixed size, while the disk variant forwards to its disk file.
 */
#include "kesl/vfs.hpp"

#include <algorithm>

namespace kesl::vfs {

uint64 file::readl(uint count) {
  uint64 value = 0;
  for (uint index = 0; index < count; index++) setByte(value, index, read());
  return value;
}

string file::reads() {
  string text;
  if (size() > INT32_MAX) return text;
  text.resize(size());
  read(reinterpret_cast<uint8*>(text.get()), text.size());
  return text;
}

void file::readBlock(uint8* data, uint length) {
  while (length--) *data++ = read();
}

void file::writeBlock(const uint8* data, uint length) {
  while (length--) write(*data++);
}

shared_pointer<file> memory::file::open(const uint8* data, uint size) {
  auto* opened = new file;
  opened->bytes = vector<uint8>(std::span(data, size));
  return shared_pointer<vfs::file>(opened);
}

// The position is unsigned: seeking to -1 wraps to a huge offset, which remaining() treats as past
// the end.
void memory::file::seek(int64 offset, index origin) {
  if (origin == index::absolute) position = offset;
  if (origin == index::relative) position += offset;
}

void memory::file::readBlock(uint8* data, uint length) {
  uint count = std::min(length, remaining());
  // At the end there is no element to take the address of, hence the test.
  if (count) std::copy_n(&bytes[position], count, data);
  std::fill(data + count, data + length, 0);
  position += count;
}

void memory::file::writeBlock(const uint8* data, uint length) {
  uint count = std::min(length, remaining());
  if (count) std::copy_n(data, count, &bytes[position]);
  // Stays set, so every later flush reports the loss.
  if (count < length) overflowed = true;
  position += count;
}

shared_pointer<file> fs::file::open(const string& path, mode access) {
  auto* opened = new file;
  shared_pointer<vfs::file> owner(opened);
  // On failure the owner frees the new object as it goes out of scope.
  if (!opened->disk.open(path, kesl::file::mode(access))) return {};
  return owner;
}

// Disk offsets have 32 bits, and wrap.
void fs::file::seek(int64 offset, index origin) { disk.seek(offset < 0 ? offset : uint32(offset), origin); }

}  // namespace kesl::vfs
