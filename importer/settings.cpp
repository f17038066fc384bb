/*
 * Finds data files, loads the settings when the global object is constructed, and writes them back
 * on request.
 */
#include "importer/settings.hpp"

#include "kesl/directory.hpp"
#include "kesl/file.hpp"
#include "kesl/location.hpp"
#include "kesl/path.hpp"
#include "kesl/tml.hpp"

namespace Importer {

// Filled during dynamic initialisation, so constructors of globals elsewhere must not depend on
// its values.
Settings settings;

string locate(const string& name) {
  // The first path that exists wins. The fallback below is returned unchecked, and there `save`
  // creates a new file.
  for (const string& path : {string(Path::program(), name), string(Path::config(), "orvane/", name)}) {
    if (inode::exists(path)) return path;
  }
  return {Path::local(), "orvane/", name};
}

Settings::Settings() : Node(TML::unserialize(string::read(locate("settings.tml")))) {
  auto supply = [this](const string& key, const string& fallback) {
    if (!(*this)[key]) (*this)(key).setValue(fallback);
  };
  supply("Library/Location", {Path::user(), "Emulation/"});
  supply("orvane/Path", Path::user());
  supply("orvane/CreateManifests", "false");
  supply("orvane/UseDatabase", "true");
  supply("orvane/UseHeuristics", "true");
}

bool Settings::save() const {
  string path = locate("settings.tml");
  string text = TML::serialize(*this);
  // The folder must exist before the file can be written; if creating it fails, nothing is
  // written.
  return directory::create(Location::path(path)) && file::write(path, bytesOf(text).data(), text.size());
}

}  // namespace Importer
