#include "kesl/directory.hpp"

#include <dirent.h>
#include <sys/stat.h>

namespace kesl {

bool directory::create(const string& path, uint permissions) {
  string folder;
  for (const string& component : string(path).trimRight("/").split("/")) {
    folder.append(component, "/");
    if (!exists(folder)) mkdir(folder.data(), permissions);
  }
  return exists(folder);
}

string_vector directory::files(const string& path, const string& pattern) {
  string_vector names = ufiles(path, pattern);
  names.sort();
  return names;
}

string_vector directory::ufiles(const string& path, const string& pattern) {
  DIR* folder = opendir(path.data());
  if (!folder) return {};
  string_vector names;
  while (const dirent* entry = readdir(folder)) {
    string name(entry->d_name);
    if (!isFolder(string(path, "/", name))) names.append(name);
  }
  closedir(folder);
  return names.match(pattern);
}

}  // namespace kesl
