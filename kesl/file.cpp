#include "kesl/file.hpp"

#include <algorithm>
#include <iterator>
#include <sys/stat.h>
#include <utility>

namespace kesl {

vector<uint8> file::read(const string& path, uint limit) {
  file source;
  if (!source.open(path, mode::read) || source.size() > limit) return {};
  vector<uint8> bytes;
  bytes.resizeRight(source.size());
  source.read(bytes.data(), bytes.size());
  if (!source.close()) return {};
  return bytes;
}

bool file::write(const string& path, const uint8* data, uint size) {
  file target;
  if (!target.open(path, mode::write)) return false;
  target.write(data, size);
  return target.close();
}

bool file::copy(const string& source, const string& target) {
  if (source == target || same(source, target)) return true;
  file from, to;
  if (!from.open(source, mode::read) || !to.open(target, mode::write)) return false;
  uint8 page[PageSize];
  while (uint count = std::min(PageSize, from.bytesToRead())) {
    from.read(page, count);
    to.write(page, count);
  }
  return from.close() && to.close();
}

bool file::open(const string& path, mode wanted) {
  static constexpr const char* StreamModes[] = {"rb", "wb+", "rb+", "wb+"};
  if (stream || uint(wanted) >= std::size(StreamModes)) return false;
  // A pipe has no random access, and opening one would wait for its other end.
  if (struct stat kind; stat(path.data(), &kind) == 0 && S_ISFIFO(kind.st_mode)) return false;
  stream = std::fopen(path.data(), StreamModes[uint(wanted)]);
  if (!stream) return false;

  struct stat status;
  if (fstat(fileno(stream), &status) != 0 || S_ISDIR(status.st_mode) || status.st_size > MaximumSize) {
    close();
    return false;
  }
  // The window is the only buffer, so a full disk shows in the very write that meets it.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  length = status.st_size;
  access = wanted;
  failed = false;
  return true;
}

bool file::flush() {
  buffer_flush();
  return !failed;
}

bool file::close() {
  buffer_flush();
  if (stream && std::fclose(std::exchange(stream, nullptr)) != 0) failed = true;
  windowOffset = NoPage;
  position = length = 0;
  access = mode::read;
  return !failed;
}

void file::seek(int64 offset, index origin) {
  if (origin != index::absolute && origin != index::relative) return;
  int64 start = origin == index::relative ? position : 0;
  uint request = start + std::clamp(offset, -start, MaximumSize - start);
  position = std::min(request, length);
  if (access == mode::read) return;

  static constexpr uint8 Zeros[PageSize] = {};
  while (position < request && !failed) write(Zeros, std::min(PageSize, request - position));
}

uint8 file::read() {
  if (!bytesToRead()) return Filler;
  buffer_sync();
  return window[position++ % PageSize];
}

void file::read(uint8* data, uint count) {
  while (uint run = std::min({count, bytesToRead(), PageSize - position % PageSize})) {
    buffer_sync();
    data = std::copy_n(window + position % PageSize, run, data);
    position += run;
    count -= run;
  }
  std::fill_n(data, count, Filler);
}

void file::write(const uint8* data, uint count) {
  if (access == mode::read || count > MaximumSize - position) {
    failed = true;
    return;
  }
  while (uint run = std::min(count, PageSize - position % PageSize)) {
    buffer_sync();
    std::copy_n(data, run, window + position % PageSize);
    windowChanged = true;
    data += run;
    count -= run;
    position += run;
    length = std::max(length, position);
  }
}

uint file::bytesInWindow() const { return std::min<int64>(PageSize, length - windowOffset); }

void file::buffer_sync() {
  uint page = position - position % PageSize;
  if (windowOffset == page) return;
  buffer_flush();
  windowOffset = page;
  uint count = bytesInWindow();
  if (!count || (fseeko(stream, page, SEEK_SET) == 0 && std::fread(window, count, 1, stream) == 1)) return;
  std::ranges::fill(window, Filler);
  failed = true;
}

void file::buffer_flush() {
  if (!std::exchange(windowChanged, false)) return;
  if (fseeko(stream, windowOffset, SEEK_SET) != 0 || std::fwrite(window, bytesInWindow(), 1, stream) != 1) {
    failed = true;
  }
}

string string::read(string_view path) {
  file source;
  if (!source.open(string(path), file::mode::read) || source.size() > INT32_MAX) return {};
  string text;
  text.resize(source.size());
  source.read(reinterpret_cast<uint8*>(text.get()), text.size());
  return source.close() ? text : string();
}

}  // namespace kesl
