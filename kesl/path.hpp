// The host's well-known folders. Every result ends in "/", so a file's path is a plain concatenation.
#pragma once

#include "kesl/string.hpp"

namespace kesl::Path {

// The working folder.
string active();

// The folder that holds `path` once links are resolved, or the working folder when it does not exist.
string real(const string& path);

// The folder that holds the library or program which this code is linked into.
string program();

// The user's home folder, according to the account database.
string user();

// The user's configuration and data folders, by the XDG base directory rules.
string config();
string local();

}  // namespace kesl::Path
