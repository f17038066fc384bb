#include "kesl/inode.hpp"

#include <sys/stat.h>
#include <unistd.h>

namespace kesl {

bool inode::exists(const string& path) { return access(path.data(), F_OK) == 0; }
bool inode::readable(const string& path) { return access(path.data(), R_OK) == 0; }

bool inode::isFolder(const string& path) {
  struct stat status;
  return stat(path.data(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool inode::same(const string& first, const string& second) {
  struct stat a, b;
  if (stat(first.data(), &a) != 0 || stat(second.data(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace kesl
