/*
 * Decides which file names a save must avoid, comparing them in one plain form. Fixed names are
 * tested first, and the manifest is parsed only when none of them matches.
 */
#include "emulator/manifest.hpp"

#include <algorithm>

#include "kesl/location.hpp"
#include "kesl/tml.hpp"

namespace Emulator::Manifest {

namespace {

bool namesROM(Markup::Node node, const string& name) {
  bool readOnly = node.name().endsWith("rom") || node.name() == "track";
  if (readOnly && plainName(node["name"].text()) == name) return true;
  return std::ranges::any_of(node, [&](auto& child) { return namesROM(child, name); });
}

}  // namespace

string read(vfs::file& file) { return file.size() <= LargestText ? file.reads() : string(); }

// Backslashes must become slashes before the path is cut, so that Roms\A.ROM and a.rom both give
// a.rom.
string plainName(string name) { return Location::file(name.transform("\\", "/")).downcase(); }

bool protects(const string& manifest, const string& fileName) {
  string name = plainName(fileName);
  if (name == "manifest.tml" || name.endsWith(".rom") || name.match("track-*.pcm")) return true;
  return namesROM(TML::unserialize(manifest), name);
}

}  // namespace Emulator::Manifest
