// What is done to the files of a folder while an object of this kind lives, as the kernel tells it: each
// opening (IN_OPEN) or each read (IN_ACCESS), by the file's name.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace Tests {

struct FileEvents {
  FileEvents(const std::string& folder, uint32_t kind) : watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(watch, folder.c_str(), kind);
  }
  FileEvents(const FileEvents&) = delete;
  ~FileEvents() { close(watch); }

  // The names of the files, once for each event since the last call.
  std::multiset<std::string> names() const {
    std::multiset<std::string> found;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t size; (size = read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* next = buffer; next < buffer + size;) {
        auto* event = reinterpret_cast<inotify_event*>(next);
        if (event->len) found.insert(event->name);
        next += sizeof(inotify_event) + event->len;
      }
    }
    return found;
  }

private:
  int watch;
};

}  // namespace Tests
