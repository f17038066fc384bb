// Virtual files: the only kind that an emulated machine sees, so that it need not know whether its bytes
// live on the disk or in memory. A file closes when the last pointer to it goes.
#pragma once

#include "kesl/file.hpp"
#include "kesl/primitives.hpp"
#include "kesl/shared-pointer.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"

namespace kesl::vfs {

struct file {
  enum class mode : uint { read, write };
  using index = kesl::file::index;

  virtual ~file() = default;

  virtual uint64 size() const = 0;
  virtual uint64 offset() const = 0;
  virtual void seek(int64 offset, index origin = index::absolute) = 0;

  // Past the end, a read gives a filler byte and does not advance.
  virtual uint8 read() = 0;
  virtual void write(uint8 data) = 0;

  // Pushes pending bytes to the medium. False when this or any earlier write was lost.
  virtual bool flush() { return true; }

  // The same as so many single reads or writes.
  void read(uint8* data, uint length) { readBlock(data, length); }
  void write(const uint8* data, uint length) { writeBlock(data, length); }

  // A little-endian number of one to eight bytes.
  uint64 readl(uint count);

  // As many characters as the file holds: all of it, when it has just been opened.
  string reads();

protected:
  // A variant overrides these where it can do better than byte by byte.
  virtual void readBlock(uint8* data, uint length);
  virtual void writeBlock(const uint8* data, uint length);
};

namespace memory {

// A private copy of some bytes, which never changes its size. The filler is 0.
struct file final : vfs::file {
  static shared_pointer<vfs::file> open(const uint8* data, uint size);

  using vfs::file::read;
  using vfs::file::write;

  uint64 size() const override { return bytes.size(); }
  uint64 offset() const override { return position; }
  void seek(int64 offset, index origin) override;
  uint8 read() override { return remaining() ? bytes[position++] : 0; }
  void write(uint8 data) override { writeBlock(&data, 1); }
  bool flush() override { return !overflowed; }

private:
  uint remaining() const { return position < size() ? size() - position : 0; }
  void readBlock(uint8* data, uint length) override;
  void writeBlock(const uint8* data, uint length) override;

  vector<uint8> bytes;
  uint64 position = 0;
  bool overflowed = false;
};

}  // namespace memory

namespace fs {

// A file on the disk. The filler is 0xff.
struct file final : vfs::file {
  // Null when the file cannot be opened. Mode `write` creates or empties it.
  static shared_pointer<vfs::file> open(const string& path, mode access);

  using vfs::file::read;
  using vfs::file::write;

  uint64 size() const override { return disk.size(); }
  uint64 offset() const override { return disk.offset(); }
  void seek(int64 offset, index origin) override;
  uint8 read() override { return disk.read(); }
  void write(uint8 data) override { disk.write(data); }
  bool flush() override { return disk.flush(); }

private:
  void readBlock(uint8* data, uint length) override { disk.read(data, length); }
  void writeBlock(const uint8* data, uint length) override { disk.write(data, length); }

  kesl::file disk;
};

}  // namespace fs

}  // namespace kesl::vfs
