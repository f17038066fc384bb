// The game importer with memory in place of the disk. A raw image goes into its store, the files of the game
// folder appear beside it, and the console then reads them from there.
#pragma once

#include "frontend/host.hpp"
#include "importer/orvane.hpp"
#include "kesl/map.hpp"

namespace Libretro {

struct LibretroOrvane final : Importer::Orvane {
  // The name has no folder, and its suffix tells the system. Firmware that the image lacks is searched for.
  bool import_rom(const string& name, Importer::Image image);

  // By file name, without folders.
  map<string, vector<uint8>> store;

private:
  bool appendFirmware(vector<uint8>& image);

  bool create(const string&) override { return true; }
  vector<uint8> read(const string& name) override;
  bool readable(const string&) override { return true; }
  bool exists(const string&) override { return true; }
  bool directory_exists(const string&) override { return true; }
  bool copy(const string&, const string&) override { return true; }
  bool write(const string& path, const uint8* data, uint size) override;
};

extern vector<LibretroOrvane> orvane;  // by path id

}  // namespace Libretro
