/*
 * Produces manifest text for an image or for a finished game folder. For a folder, the ROM files
 * are joined in the system's order, and the result goes through the same `describe` that an import
 * uses.
 */
#include "importer/orvane.hpp"
#include "kesl/hash/sha256.hpp"

namespace Importer {

string Orvane::manifest(string location) {
  location.transform("\\", "/").trimRight("/").append("/");
  const System* system = systemOfFolder(location);
  if (!directory_exists(location) || !system) return {};

  vector<uint8> image;
  for (const string& name : system->romFiles(location)) {
    concatenate(image, {location, name});
    // Checked after each file, so that joining stops as soon as the sum passes the limit.
    if (image.size() > LargestImage) return {};
  }
  return describe(*system, image, location);
}

void Orvane::concatenate(vector<uint8>& image, const string& path) { image.appendAll(read(path)); }

string Orvane::describe(const System& system, Image image, const string& location) {
  // The digest covers the image as it came, with any copier header.
  string digest = Hash::SHA256(image.data(), image.size()).digest();

  if (settings["orvane/UseDatabase"].boolean()) {
    // The index is the system's position in the table, so `system` must refer to an element of
    // `systems`, not to a copy.
    for (const Markup::Node& entry : databases[&system - systems.data()]) {
      if (entry["sha256"].text() == digest) return {entry.text(), "\n  ", system.digestLabel, digest, "\n"};
    }
  }
  if (!settings["orvane/UseHeuristics"].boolean()) return {};
  return system.heuristics({*this, image, location, digest});
}

}  // namespace Importer
