#include "frontend/save-file.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kesl/directory.hpp"
#include "kesl/location.hpp"

namespace Libretro {

namespace {

// A folder's absolute path without links; empty when there is no such folder.
string realFolder(const string& folder) {
  char resolved[PATH_MAX];
  return realpath(string(folder, ".").data(), resolved) ? string(resolved, "/") : string();
}

// Where a path leads once every link is followed, even if no file is there yet; empty when it leads nowhere.
string destination(string path) {
  constexpr uint LongestChain = 40;
  for (uint links = 0; links < LongestChain; links++) {
    string folder = realFolder(Location::path(path));
    if (!folder) return {};
    char target[PATH_MAX] = {};
    if (readlink(path.data(), target, sizeof target - 1) < 0) return {folder, Location::file(path)};
    path = string(*target == '/' ? string() : folder, target);
  }
  errno = ELOOP;
  return {};
}

// Where a name leads if no link lies on its way from the folder.
string withoutLinks(const string& folder, const string& name) {
  string path = realFolder(folder);
  for (const string& part : name.split("/")) {
    if (part && part != ".") path.append(part, "/");
  }
  return path.trimRight("/", 1);
}

bool namedLikeSave(const string& path) {
  string name = Location::file(path).downcase();
  return name == "srm" || name.endsWith(".srm") || name.endsWith(".ram") || name.endsWith(".sav") ||
         name.endsWith(".rtc");
}

// A manifest may give its save any name, but it may also have been unpacked among the player's own files.
bool belongsToOthers(const string& name, const string& path, uint size) {
  if (namedLikeSave(path)) return false;
  auto hidden = [](const string& part) { return part.beginsWith(".") && part != "."; };
  struct stat old;
  return std::ranges::any_of(name.split("/"), hidden) ||
         (stat(path.data(), &old) == 0 && old.st_size != size);
}

bool writeAll(int descriptor, std::span<const uint8> bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes = bytes.subspan(count);
  }
  return true;
}

bool createDurably(const string& path, std::span<const uint8> bytes, maybe<mode_t> permissions) {
  int descriptor = open(path.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  // Not every file system has permissions, and a save matters more than they do.
  if (permissions) fchmod(descriptor, *permissions);
  bool written = writeAll(descriptor, bytes) && fsync(descriptor) == 0;
  return close(descriptor) == 0 && written;
}

// A new name is safe from a power cut only once its folder has reached the disk.
void syncFolder(const string& folder) {
  int descriptor = open(folder.data(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

const char* replace(const string& path, std::span<const uint8> bytes) {
  maybe<mode_t> permissions;
  if (struct stat old; lstat(path.data(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) return "it is not a regular file";
    // A rename would override write protection, and would destroy a save that the game was never shown.
    if (access(path.data(), R_OK | W_OK) != 0) return std::strerror(errno);
    permissions = old.st_mode & 0777;
  }

  // Two hosts may save the same game at once. A file that already has this name was left by a dead process.
  string folder = Location::path(path);
  string draft(folder, ".tovik-", getpid(), ".tmp");
  unlink(draft.data());
  if (!createDurably(draft, bytes, permissions) || std::rename(draft.data(), path.data()) != 0) {
    const char* reason = std::strerror(errno);
    unlink(draft.data());
    return reason;
  }
  syncFolder(folder);
  return nullptr;
}

}  // namespace

SaveFile::~SaveFile() {
  if (const char* reason = commit()) fail("Failed to save %s%s: %s.\n", basePath, name, reason);
}

void WrittenBytes::seek(int64 offset, index origin) {
  position = std::clamp<int64>(origin == index::relative ? position + offset : offset, 0, INT32_MAX);
  if (position > bytes.size()) bytes.resize(position);
}

void WrittenBytes::writeBlock(const uint8* data, uint length) {
  length = std::min<uint64>(length, INT32_MAX - position);
  if (position + length > bytes.size()) bytes.resize(position + length);
  std::copy_n(data, length, bytes.data() + position);
  position += length;
}

const char* SaveFile::commit() const {
  if (string folder = Location::path(basePath); !directory::exists(folder) && !directory::create(folder)) {
    return std::strerror(errno);
  }
  string target = destination({basePath, name});
  if (!target) return std::strerror(errno);
  if (inGameFolder && target != withoutLinks(basePath, name) && !namedLikeSave(target)) {
    return "it is a link to something other than a save";
  }
  if (inGameFolder && belongsToOthers(name, target, bytes.size())) return "it is not a save of this game";
  return replace(target, bytes);
}

}  // namespace Libretro
