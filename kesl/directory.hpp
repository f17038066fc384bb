// Creating and listing folders.
#pragma once

#include "kesl/inode.hpp"
#include "kesl/string.hpp"

namespace kesl {

struct directory : inode {
  static bool exists(const string& path) { return isFolder(path); }

  // Creates a folder and its missing parents; true when it exists afterwards.
  static bool create(const string& path, uint permissions = 0755);

  // The names of a folder's entries that are not folders and match a wildcard pattern:
  // sorted, or in the order in which the folder lists them.
  static string_vector files(const string& path, const string& pattern = "*");
  static string_vector ufiles(const string& path, const string& pattern = "*");
};

}  // namespace kesl
