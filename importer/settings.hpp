// The importer's settings, kept in "settings.tml", and the search for its data files.
//
//   Library/Location         the folder under which game folders are created
//   orvane/CreateManifests   whether an import writes "manifest.tml"
//   orvane/UseDatabase       whether an image is looked up in its system's database
//   orvane/UseHeuristics     whether an image that was not found is described from its header
#pragma once

#include "importer/importer.hpp"
#include "kesl/markup.hpp"

namespace Importer {

// The path of a data file: beside the library if it is there, else in the user's configuration folder if it
// is there, else in the user's data folder.
string locate(const string& name);

struct Settings : Markup::Node {
  // Reads the file and supplies a default for each key that it lacks.
  Settings();

  bool save() const;
};

extern Settings settings;

}  // namespace Importer
