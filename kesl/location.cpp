#include "kesl/location.hpp"

#include <string_view>

namespace kesl::Location {

namespace {

constexpr auto Nowhere = std::string_view::npos;

// The position after the last separator, or 0 when there is none.
uint fileStart(std::string_view text) {
  auto separator = text.rfind('/');
  return separator == Nowhere ? 0 : separator + 1;
}

// The same, but the separator that ends a folder's path is part of its last component.
uint baseStart(std::string_view text) {
  if (text.ends_with('/')) text.remove_suffix(1);
  return fileStart(text);
}

}  // namespace

string path(string_view location) { return slice(location, 0, fileStart(location)); }
string file(string_view location) { return slice(location, fileStart(location)); }
string dir(string_view location) { return slice(location, 0, baseStart(location)); }
string base(string_view location) { return slice(location, baseStart(location)); }

string prefix(string_view location) {
  string name = base(location).trimRight("/", 1);
  auto dot = std::string_view(name).rfind('.');
  return dot == Nowhere ? name : slice(name, 0, dot);
}

string suffix(string_view location) {
  string name = base(location).trimRight("/", 1);
  auto dot = std::string_view(name).rfind('.');
  return dot == Nowhere ? string() : slice(name, dot);
}

bool confined(string_view name) {
  // The system would read a name only up to a zero byte, and so open something that was not checked.
  if (name.empty() || std::string_view(name).find('\0') != Nowhere) return false;
  string path = string(name).transform("\\", "/");
  return !path.beginsWith("/") && !path.split("/").find("..");
}

}  // namespace kesl::Location
