// A disk file of less than 4 GiB with random access. All traffic passes through a window of one page,
// so that reading or writing single bytes is cheap.
// A transfer that fails is remembered: `flush` and `close` tell whether everything reached the disk.
#pragma once

#include <cstdio>

#include "kesl/inode.hpp"
#include "kesl/primitives.hpp"
#include "kesl/string.hpp"
#include "kesl/vector.hpp"

namespace kesl {

// A source and sink of single bytes.
struct varint {
  virtual uint8 read() = 0;
  virtual void write(uint8 data) = 0;

protected:
  ~varint() = default;
};

struct file final : inode, varint {
  enum class mode : uint {
    read,    // must exist; takes no writes
    write,   // created or emptied; reads give 0xff
    update,  // must exist
    create,  // created or emptied
  };
  enum class index : uint { absolute, relative };

  // Whether the path names anything but a folder.
  static bool exists(const string& path) { return inode::exists(path) && !isFolder(path); }

  // Whole files. One that cannot be read, or has more than `limit` bytes, gives none; copying a file onto
  // itself leaves it alone.
  static vector<uint8> read(const string& path, uint limit = UINT32_MAX);
  static bool write(const string& path, const uint8* data, uint size);
  static bool copy(const string& source, const string& target);

  file() = default;
  file(const file&) = delete;
  file& operator=(const file&) = delete;
  ~file() { close(); }

  bool open(const string& path, mode access);
  bool flush();
  bool close();

  uint size() const { return length; }
  uint offset() const { return position; }

  // Past the end, a file in mode `read` stops there and any other grows by zeros.
  void seek(int64 offset, index origin = index::absolute);

  // Reading past the end gives 0xff and does not advance.
  uint8 read() override;
  void read(uint8* data, uint count);
  void write(uint8 data) override { write(&data, 1); }
  void write(const uint8* data, uint count);

private:
  static constexpr uint PageSize = 4096;
  static constexpr uint MaximumSize = 0xffff'ffff;
  static constexpr int64 NoPage = -1;
  static constexpr uint8 Filler = 0xff;

  uint bytesToRead() const { return access == mode::write ? 0 : length - position; }
  uint bytesInWindow() const;
  void buffer_sync();
  void buffer_flush();

  uint8 window[PageSize] = {};
  int64 windowOffset = NoPage;
  bool windowChanged = false;

  std::FILE* stream = nullptr;
  uint position = 0;
  uint length = 0;
  mode access = mode::read;
  bool failed = false;
};

}  // namespace kesl
