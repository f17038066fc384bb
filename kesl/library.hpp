// A dynamic library, loaded for as long as this object holds it.
#pragma once

#include "kesl/string.hpp"

namespace kesl {

struct library {
  library() = default;
  library(const library&) = delete;
  library& operator=(const library&) = delete;
  ~library() { close(); }

  bool open(const string& path);
  void close();
  explicit operator bool() const { return handle; }

  // The address of an exported symbol; null when there is no such symbol, or no library.
  void* sym(const string& name) const;

private:
  void* handle = nullptr;
};

}  // namespace kesl
