#include "frontend/libretro-orvane.hpp"

#include "importer/heuristics/super-famicom.hpp"
#include "kesl/file.hpp"
#include "kesl/location.hpp"

namespace Libretro {

vector<LibretroOrvane> orvane;

bool LibretroOrvane::import_rom(const string& name, Importer::Image image) {
  store.reset();
  // The importer would look for an archive of this name on the disk. Unpacking is the host's job.
  if (Importer::typeOf(name) == ".zip") return fail("Orvane: a ZIP archive must be unpacked first.\n");

  write(name, image.data(), image.size());
  if (import(name)) return true;

  if (missing()) {
    // A copier header is known by the image's size, which the firmware is about to change.
    store.insert(name, vector<uint8>(Importer::SuperFamicomCartridge::withoutCopierHeader(image)));
    if (!appendFirmware(*store.find(name))) return false;
    if (import(name)) return true;
  }
  return fail("Orvane: %s.\n", error());
}

bool LibretroOrvane::appendFirmware(vector<uint8>& image) {
  for (const string& name : missing()) {
    inform("ROM did not include missing file: %s.\n", name);
    string path = locate_libretro(name);
    vector<uint8> firmware = file::read(path, Importer::LargestImage);
    if (!firmware) return fail("Could not find missing file: %s.\n", name);
    inform("Found missing ROM in: %s.\n", path);
    image.appendAll(firmware);
  }
  return true;
}

vector<uint8> LibretroOrvane::read(const string& name) {
  if (auto bytes = store.find(name)) {
    inform("Orvane successfully read: %s.\n", name);
    return *bytes;
  }
  fail("Orvane failed to read: %s.\n", name);
  return {};
}

bool LibretroOrvane::write(const string& path, const uint8* data, uint size) {
  string name = Location::file(path);
  store.insert(name, vector<uint8>(std::span(data, size)));
  inform("Orvane writes file: %s.\n", name);
  return true;
}

}  // namespace Libretro
