// The fourteen systems that the importer knows. They share one way of importing; this is where they differ.
#pragma once

#include <array>

#include "importer/importer.hpp"
#include "kesl/markup.hpp"

namespace Importer {

struct Orvane;

// An image that is to be described.
struct Game {
  Orvane& importer;
  Image image;
  string location;  // of the image, or of the folder whose ROMs were joined into it
  string digest;
};

// An image being cut into ROM files, from the front.
struct Carving {
  struct File {
    string name;
    Image data;
  };

  explicit Carving(Image image) : rest(image) {}

  // A file for which too little is left counts as missing, and takes nothing.
  void cut(const string& name, uint64 size);

  Image rest;
  vector<File> files;
  string_vector missing;
};

struct System {
  // The suffix of its game folders.
  const char* folderType() const { return imageTypes[0]; }

  // Also the name of its database, and of its folder in the library.
  const char* name;
  std::array<const char*, 3> imageTypes;

  // The manifest that the image's own header implies; empty when it implies none.
  string (*heuristics)(const Game& game);

  // What opens the line that is added to a database entry.
  const char* digestLabel;

  // The suffix of a save that lies beside an image; null when there are none.
  const char* saveType = ".sav";

  // From an image to the ROM files of a folder, false when the image cannot be the board's; and the names of
  // a folder's ROM files, in the order that joins them into the image again.
  bool (*carve)(Carving& roms, const Markup::Node& board) = carveWhole;
  string_vector (*romFiles)(const string& folder) = programOnly;

private:
  static bool carveWhole(Carving& roms, const Markup::Node&);
  static string_vector programOnly(const string&);
};

inline constexpr uint SystemCount = 14;
extern const std::array<System, SystemCount> systems;

// A path's suffix in lower case.
string typeOf(const string& location);

// The system that a path's suffix names, or null.
const System* systemOfImage(const string& location);
const System* systemOfFolder(const string& location);

}  // namespace Importer
