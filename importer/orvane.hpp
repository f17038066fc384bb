// The game importer. It turns a raw image into a game folder, which holds the ROMs as separate files and a
// manifest that describes the board, and it derives the manifest of a folder that has none.
// A manifest comes from the system's database when the user has one that knows the image, and otherwise from
// the image's own header.
#pragma once

#include <array>

#include "importer/importer.hpp"
#include "importer/settings.hpp"
#include "importer/systems.hpp"
#include "kesl/markup.hpp"

namespace Importer {

struct Orvane {
  // Reads the databases.
  Orvane();

  // Imports an image, or the first entry of a ZIP archive, into the library.
  // The result is the game folder's path; when it is empty, `error` says why.
  string import(string location);
  string error() const { return errorText; }

  // The ROM files for which the last Super Famicom image had no data: as a rule, a chip's firmware.
  // With those files appended to it in this order, the image imports.
  string_vector missing() const { return missingNames; }

  // The manifest of a game folder, whose suffix names its system; empty when there is none to be had.
  string manifest(string location);

  // Game files are reached through these alone, so that a subclass can keep them somewhere other than on the
  // disk. The exceptions are ZIP archives and the listing of a Super Famicom folder.
  virtual bool create(const string& path);
  virtual vector<uint8> read(const string& path);
  virtual bool readable(const string& path);
  virtual bool exists(const string& path);
  virtual bool directory_exists(const string& path);
  virtual bool copy(const string& from, const string& to);
  virtual bool write(const string& path, const uint8* data, uint size);

private:
  string success(string folder);
  string failure(string message);

  // import.cpp
  string importArchive(const string& location);
  string importImage(const System& system, Image image, const string& location);
  bool adoptSave(const System& system, const string& location, const string& folder);

  // manifest.cpp
  string describe(const System& system, Image image, const string& location);
  void concatenate(vector<uint8>& image, const string& path);

  string errorText;
  string_vector missingNames;
  std::array<Markup::Node, SystemCount> databases;  // in the order of `systems`
};

}  // namespace Importer
