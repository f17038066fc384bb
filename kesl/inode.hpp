// Questions that apply to any object of the file system. Links are followed.
#pragma once

#include "kesl/string.hpp"

namespace kesl {

struct inode {
  static bool exists(const string& path);
  static bool readable(const string& path);
  static bool isFolder(const string& path);

  // Whether two paths lead to the same existing object, however they are spelled.
  static bool same(const string& first, const string& second);
};

}  // namespace kesl
