/*
 * Turns an image, or the first entry of an archive, into a game folder. The path's or entry's
 * suffix picks the system, `describe` supplies the manifest text, and the board parsed from it
 * tells `carve` how to cut the image. Files are written only after the board and the cut have been
 * accepted. Failures come back as an empty path with the reason kept in `errorText`.
 */
#include "importer/orvane.hpp"
#include "kesl/decode/zip.hpp"
#include "kesl/location.hpp"
#include "kesl/tml.hpp"

namespace Importer {

namespace {

constexpr const char* UnknownType = "unrecognized file extension";
constexpr const char* EmptyFile = "file is empty";
constexpr const char* BadArchive = "ZIP archive is invalid";
constexpr const char* BadImage = "failed to parse ROM image";
constexpr const char* Unwritable = "library path unwritable";

// A database is someone else's text: no file that it names may lie outside the game folder.
bool staysInFolder(const Markup::Node& node) {
  // A node without a name passes; its children are still checked, down to the leaves.
  if (string name = node["name"].text(); name && !Location::confined(name)) return false;
  return std::ranges::all_of(node, staysInFolder);
}

string missingData(const string_vector& names) {
  string message = "ROM image is missing data: ";
  for (const string& name : names) message.append(name, "; ");
  return message.trimRight("; ", 1);
}

}  // namespace

string Orvane::import(string location) {
  // Both results belong to the latest call, so they are cleared before the first check can return.
  errorText.reset();
  missingNames.reset();

  location.transform("\\", "/").trimRight("/");
  if (!exists(location)) return failure("file does not exist");
  if (!readable(location)) return failure("file is unreadable");
  string type = typeOf(location);
  // The prefix becomes the name of the game folder, so it must not be empty.
  if (!Location::prefix(location) || !type) return failure("invalid file name");

  vector<uint8> image = read(location);
  if (!image) return failure(EmptyFile);
  if (type == ".zip") return importArchive(location);
  const System* system = systemOfImage(location);
  return system ? importImage(*system, image, location) : failure(UnknownType);
}

// The first entry tells the system, but the game and its save go by the archive's own name.
string Orvane::importArchive(const string& location) {
  Decode::ZIP archive;
  if (!archive.open(location)) return failure(BadArchive);
  if (!archive.file) return failure("ZIP archive is empty");

  const auto& entry = archive.file.first();
  const System* system = systemOfImage(entry.name);
  if (!system) return failure(UnknownType);
  // Tested before extraction, so that an empty result further down can only mean a bad archive.
  if (!entry.size) return failure(EmptyFile);
  vector<uint8> image = archive.extract(entry);
  return image ? importImage(*system, image, location) : failure(BadArchive);
}

string Orvane::importImage(const System& system, Image image, const string& location) {
  string text = describe(system, image, location);
  // An empty description has no board node and so ends as a bad image.
  Markup::Node board = TML::unserialize(text)["board"];
  if (!board || !staysInFolder(board)) return failure(BadImage);
  // The carved files are views into `image`, which the caller must keep alive until they are
  // stored.
  Carving roms(image);
  if (!system.carve(roms, board)) return failure(BadImage);

  // Nothing puts a slash after the library setting, so it must end in one: "Emulation/" gives
  // "Emulation/Famicom/Foo.fc/".
  string folder(settings["Library/Location"].text(), system.name, "/", Location::prefix(location),
                system.folderType(), "/");
  auto store = [&](const string& name, Image data) {
    return write({folder, name}, data.data(), data.size());
  };
  if (!create(folder) || !adoptSave(system, location, folder)) return failure(Unwritable);
  if (settings["orvane/CreateManifests"].boolean() && !store("manifest.tml", bytesOf(text))) {
    return failure(Unwritable);
  }
  for (const auto& [name, data] : roms.files) {
    if (!store(name, data)) return failure(Unwritable);
  }

  // Files that could be cut are already stored by now; the import still fails and names those that
  // ran short.
  missingNames = roms.missing;
  return missingNames ? failure(missingData(missingNames)) : success(folder);
}

// Brings along a save that lies beside the image, unless the game folder has one already.
bool Orvane::adoptSave(const System& system, const string& location, const string& folder) {
  // False means only that a copy failed. For "a/Foo.smc" the source is "a/Foo.srm", and the target
  // is "save.ram" whatever the suffix was.
  if (!system.saveType) return true;
  string source(Location::path(location), Location::prefix(location), system.saveType);
  string target(folder, "save.ram");
  return !exists(source) || exists(target) || copy(source, target);
}

}  // namespace Importer
