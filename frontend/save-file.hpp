// A file that the console writes: battery RAM or a clock. Its bytes collect in memory; when it is closed they
// are written beside the old save, forced to the disk, and only then given its name. The folder of the save
// is made then, if it is not there yet. Whatever happens on the way, a full disk or the death of the process,
// the save is the old one or the new one, whole.
//
// Players link their saves to other places, so a symbolic link is kept and its target replaced. But a link
// in a game folder can also come with its download, so there the target must itself be named like a save.
// A manifest can name any file in its folder, too: under another name, a save is never hidden, and replaces
// only a file of its own size.
#pragma once

#include "frontend/host.hpp"
#include "kesl/vfs.hpp"

namespace Libretro {

// What the console writes to a file, kept in memory until the file closes.
struct WrittenBytes : vfs::file {
  uint64 size() const override { return bytes.size(); }
  uint64 offset() const override { return position; }
  void seek(int64 offset, index origin) override;
  uint8 read() override { return 0xff; }
  void write(uint8 data) override { writeBlock(&data, 1); }

protected:
  void writeBlock(const uint8* data, uint length) override;

  vector<uint8> bytes;
  uint position = 0;
};

struct SaveFile final : WrittenBytes {
  SaveFile(const string& basePath, const string& name, bool inGameFolder)
      : basePath(basePath), name(name), inGameFolder(inGameFolder) {}
  // A failure is logged.
  ~SaveFile() override;

private:
  // The reason for a failure, or null.
  const char* commit() const;

  string basePath;
  string name;
  bool inGameFolder;
};

}  // namespace Libretro
