// Taking paths apart. These are text functions: they never touch the disk.
// "/" is the separator, and the path of a folder ends in one.
#pragma once

#include "kesl/string.hpp"

namespace kesl::Location {

string path(string_view location);    // a/b/c.x -> a/b/   a/b/ -> a/b/
string file(string_view location);    // a/b/c.x -> c.x    a/b/ -> nothing
string dir(string_view location);     // a/b/c.x -> a/b/   a/b/ -> a/
string base(string_view location);    // a/b/c.x -> c.x    a/b/ -> b/
string prefix(string_view location);  // a/b.c.x -> b.c    a/b.x/ -> b
string suffix(string_view location);  // a/b.c.x -> .x     a/b.x/ -> .x

// Whether a name from an untrusted source stays inside the folder that it is appended to.
// Backslashes count as separators here, because some callers turn them into slashes.
bool confined(string_view name);

}  // namespace kesl::Location
