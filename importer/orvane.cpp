/*
 * Loads the databases, forwards file access to the disk and records the outcome of an import. The
 * file methods are the defaults that a subclass may override.
 */
#include "importer/orvane.hpp"

#include <cstdio>

#include "kesl/directory.hpp"
#include "kesl/file.hpp"
#include "kesl/tml.hpp"

namespace Importer {

Orvane::Orvane() {
  // `databases` and `systems` share this index; the first database is "Database/Famicom.tml".
  for (uint index = 0; index < SystemCount; index++) {
    databases[index] = TML::unserialize(string::read(locate({"Database/", systems[index].name, ".tml"})));
  }
}

bool Orvane::create(const string& path) { return directory::create(path); }
vector<uint8> Orvane::read(const string& path) { return file::read(path, LargestImage); }
bool Orvane::readable(const string& path) { return file::readable(path); }
bool Orvane::exists(const string& path) { return file::exists(path); }
bool Orvane::directory_exists(const string& path) { return directory::exists(path); }
bool Orvane::write(const string& path, const uint8* data, uint size) { return file::write(path, data, size); }

bool Orvane::copy(const string& from, const string& to) {
  // Asked before copying, since the copy itself may create the target; a file that was there
  // earlier is not removed.
  bool isNew = !inode::exists(to);
  if (file::copy(from, to)) return true;
  // Half a save would pass for a whole one, and keep the next import from copying it again.
  if (isNew) std::remove(to.data());
  return false;
}

string Orvane::success(string folder) {
  errorText.reset();
  return folder;
}

// The empty string returned here is what callers of `import` recognise as failure.
string Orvane::failure(string message) {
  errorText = message;
  return {};
}

}  // namespace Importer
