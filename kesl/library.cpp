#include "kesl/library.hpp"

#include <dlfcn.h>

namespace kesl {

bool library::open(const string& path) {
  close();
  handle = dlopen(path.data(), RTLD_LAZY);
  return handle;
}

void library::close() {
  if (handle) dlclose(handle);
  handle = nullptr;
}

void* library::sym(const string& name) const { return handle ? dlsym(handle, name.data()) : nullptr; }

}  // namespace kesl
