// The console's requests for media and files.
#include "frontend/libretro-orvane.hpp"
#include "frontend/program.hpp"
#include "frontend/save-file.hpp"
#include "sfc/sfc.hpp"
#include "sfc/smp/boot-rom.hpp"

namespace Libretro {

namespace ID = SuperFamicom::ID;

namespace {

constexpr std::string_view manifest = R"(
system name:Super Famicom
  cpu version=2
    ram name=work.ram size=0x20000 volatile
  smp
    rom name=ipl.rom size=64
  ppu1 version=1
    ram name=video.ram size=0x8000 volatile
    ram name=object.ram size=544 volatile
  ppu2 version=3
    ram name=palette.ram size=512 volatile
  dsp
    ram name=apu.ram size=0x10000 volatile
)";

constexpr auto& ipl_rom = SuperFamicom::bootROM;

shared_pointer<vfs::file> memoryFile(std::span<const uint8> bytes) {
  return vfs::memory::file::open(bytes.data(), bytes.size());
}

shared_pointer<vfs::file> load_builtin_system_file(const string& name) {
  if (name == "manifest.tml") return memoryFile(Importer::bytesOf(manifest));
  if (name == "ipl.rom") return memoryFile(ipl_rom);
  return {};
}

maybe<vector<uint8>&> importedFile(uint id, const string& name) {
  return id < orvane.size() ? orvane[id].store.find(name) : nothing;
}

bool isRawImage(uint id) { return bool(importedFile(id, "manifest.tml")); }

// Firmware is a ROM that every game with the same chip shares, so it may lie in a folder of its own, and it
// is named for its chip: "dsp1b.program.rom". The console requires each ROM and nothing else. The game's own
// ROMs ("program.rom", "data.rom"), battery RAM, a clock, the MSU1's data and its tracks belong to one game,
// and a file of that name elsewhere belongs to another or to nobody.
bool isFirmware(const string& name, bool required) {
  std::string_view stem = name;
  return required && name.endsWith(".rom") && stem.substr(0, stem.size() - 4).find('.') != stem.npos;
}

}  // namespace

// A slot for which the load gave no base path is empty.
Program::Load Program::load(uint id, const string&, const string&, const string_vector& options) {
  if (!path(id)) return {};
  string option = options ? options.first() : string();
  inform("Loading game for ID: %u using option %s.\n", id, option);
  return {id, option};
}

Program::File Program::open(uint id, const string& wanted, vfs::file::mode mode, bool required) {
  if (mode == vfs::file::mode::write && battery.looking) return openToLook(id, wanted);
  // The save of a raw image has the suffix that hosts and players expect: "saves/Game." and "srm".
  string name = wanted == "save.ram" && isRawImage(id) ? "srm" : wanted;
  inform("Accessing data from %u: %s (required: %s)\n", id, name, required ? "yes" : "no");
  File file = openInMemory(id, name);
  if (!file) file = openOnDisk(id, name, mode, required);
  if (file && id != ID::System && name == "manifest.tml") noteClocks(id, *file);
  return file;
}

Program::File Program::openInMemory(uint id, const string& name) {
  if (id == ID::System) return load_builtin_system_file(name);

  File file;
  bool isManifest = name == "manifest.tml";
  if (isManifest && manifests(id)) {
    file = memoryFile(Importer::bytesOf(manifests(id)));
  } else if (auto bytes = importedFile(id, name)) {
    inform("Reading imported file: %s.\n", name);
    file = memoryFile(*bytes);
  }

  if (file && isManifest) {
    inform("Loaded Manifest:\n%s\n", file->reads());
    file->seek(0);
  }
  return file;
}

Program::File Program::openOnDisk(uint id, const string& name, vfs::file::mode mode, bool required) {
  string location(path(id), name);
  if (mode == vfs::file::mode::write) {
    if (!path(id)) return {};
    inform("Trying to write file %s.\n", location);
    return new SaveFile(path(id), name, !isRawImage(id));
  }

  if (!inode::exists(location) && isFirmware(name, required)) {
    inform("%s does not exist, trying another path.\n", location);
    location = locate_libretro(name);
  }
  inform("Trying to read file %s.\n", location);
  File file = vfs::fs::file::open(location, mode);
  if (!file && required) {
    fail("Failed to open required file %s.\n", location);
    required_failed = true;
  }
  return file;
}

}  // namespace Libretro
