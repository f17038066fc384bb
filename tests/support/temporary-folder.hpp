// Keeps tests that use the disk or the environment away from the user's files and from each other.
#pragma once

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace Tests {

// A new, empty folder that is removed with everything in it when this object goes.
// It uses only the standard library, so it can judge the product's own file handling.
struct TemporaryFolder {
  TemporaryFolder()
      : root(std::filesystem::canonical(std::filesystem::temp_directory_path()) / "tovik-XXXXXX") {
    if (!mkdtemp(root.data())) throw std::runtime_error("cannot create " + root);
    root += '/';
  }

  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  // The folder's path, which ends in "/", or the path of something in it.
  std::string path(const std::string& name = "") const { return root + name; }

  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  // Writes any container of bytes or characters, creating folders on the way, and returns the file's path.
  template <typename Bytes>
  requires requires(const Bytes& bytes) { bytes.data(); }
  std::string write(const std::string& name, const Bytes& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path(name);
  }

  std::string write(const std::string& name, const char* text) const {
    return write(name, std::string(text));
  }

  // A missing file reads as empty.
  std::vector<unsigned char> read(const std::string& name) const {
    std::error_code missing;
    auto size = std::filesystem::file_size(path(name), missing);
    std::vector<unsigned char> bytes(missing ? 0 : size);
    std::ifstream(path(name), std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return bytes;
  }

  std::string readText(const std::string& name) const {
    auto bytes = read(name);
    return {bytes.begin(), bytes.end()};
  }

private:
  std::string root;
};

// Gives an environment variable a value, or none, for as long as this object lives.
struct ScopedVariable {
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name(name) {
    if (const char* current = std::getenv(name)) previous = current;
    assign(value);
  }

  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() { assign(previous); }

private:
  void assign(const std::optional<std::string>& value) {
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }

  const char* name;
  std::optional<std::string> previous;
};

// A full disk: while this object lives no file can grow beyond a size. A write that tries raises SIGXFSZ.
struct LittleRoom {
  explicit LittleRoom(rlim_t bytes, void (*onSignal)(int) = SIG_IGN)
      : handler(std::signal(SIGXFSZ, onSignal)) {
    getrlimit(RLIMIT_FSIZE, &usual);
    rlimit little{bytes, usual.rlim_max};
    setrlimit(RLIMIT_FSIZE, &little);
  }

  LittleRoom(const LittleRoom&) = delete;
  LittleRoom& operator=(const LittleRoom&) = delete;

  ~LittleRoom() {
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);
  }

private:
  void (*handler)(int);
  rlimit usual;
};

// A temporary folder whose "config/" and "data/" stand in for the user's own while it exists.
struct TemporaryHome : TemporaryFolder {
private:
  ScopedVariable config{"XDG_CONFIG_HOME", path("config")};
  ScopedVariable data{"XDG_DATA_HOME", path("data")};
};

}  // namespace Tests
