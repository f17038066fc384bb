#include "kesl/filemap.hpp"

#include <fcntl.h>
#include <iterator>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesl {

bool filemap::p_open(const string& path, mode access) {
  static constexpr struct {
    int flags, protection;
  } Modes[] = {
      {O_RDONLY, PROT_READ},
      {O_RDWR | O_CREAT, PROT_WRITE},
      {O_RDWR, PROT_READ | PROT_WRITE},
      {O_RDWR | O_CREAT, PROT_READ | PROT_WRITE},
  };

  close();
  struct stat status;
  if (stat(path.data(), &status) == 0 && !S_ISDIR(status.st_mode)) {
    if (status.st_size == 0 || !S_ISREG(status.st_mode)) return true;
  }
  if (uint(access) >= std::size(Modes)) return false;

  auto [flags, protection] = Modes[uint(access)];
  descriptor = ::open(path.data(), flags, 0660);
  void* mapping = MAP_FAILED;
  if (descriptor >= 0 && fstat(descriptor, &status) == 0 && status.st_size <= UINT32_MAX) {
    mapping = mmap(nullptr, status.st_size, protection, MAP_SHARED, descriptor, 0);
  }
  if (mapping == MAP_FAILED) {
    close();
    return false;
  }
  bytes = static_cast<uint8*>(mapping);
  length = status.st_size;
  return true;
}

void filemap::close() {
  if (bytes) munmap(bytes, length);
  if (descriptor >= 0) ::close(descriptor);
  bytes = nullptr;
  length = 0;
  descriptor = -1;
}

}  // namespace kesl
