#include "kesl/path.hpp"

#include <cstdlib>
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include "kesl/location.hpp"

namespace kesl::Path {

namespace {

string asFolder(string path) {
  if (!path) return "./";
  if (!path.endsWith("/")) path.append("/");
  return path;
}

// Takes over a path that the C library allocated; null gives an empty text.
string adopt(char* allocated) {
  string path(allocated);
  std::free(allocated);
  return path.transform("\\", "/");
}

// XDG ignores a variable that does not hold an absolute path.
string baseFolder(const char* variable, const char* belowHome) {
  if (const char* folder = std::getenv(variable); folder && *folder == '/') return asFolder(folder);
  const char* home = std::getenv("HOME");
  return string(home && *home ? asFolder(home) : user(), belowHome);
}

}  // namespace

string active() { return asFolder(adopt(getcwd(nullptr, 0))); }

string real(const string& path) {
  string folder = Location::path(adopt(realpath(path.data(), nullptr)));
  return folder ? folder : active();
}

string program() {
  Dl_info object;
  if (!dladdr(reinterpret_cast<void*>(&program), &object) || !object.dli_fname) return active();
  return real(object.dli_fname);
}

string user() {
  const passwd* account = getpwuid(getuid());
  return asFolder(account ? account->pw_dir : "");
}

string config() { return baseFolder("XDG_CONFIG_HOME", ".config/"); }
string local() { return baseFolder("XDG_DATA_HOME", ".local/share/"); }

}  // namespace kesl::Path
