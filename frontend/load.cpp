// From what the host hands over, a path and bytes, to a console that is switched on.
//
//   Game.sfc/manifest.tml   a game folder, with the manifest that the bytes hold
//   Game.sfc/program.rom    a game folder, with a manifest derived from its ROMs
//   anything else           a raw image, which is imported into memory
#include "emulator/audio.hpp"
#include "emulator/video.hpp"
#include "frontend/libretro-orvane.hpp"
#include "frontend/options.hpp"
#include "frontend/program.hpp"
#include "kesl/file.hpp"
#include "kesl/hash/sha256.hpp"
#include "kesl/location.hpp"
#include "kesl/path.hpp"
#include "sfc/sfc.hpp"

namespace Libretro {

namespace ID = SuperFamicom::ID;

namespace {

// Works on the disk, and only ever reads.
Importer::Orvane plain_orvane;

string absolute(const string& path) { return path.beginsWith("/") ? path : string(Path::active(), path); }

string folderOf(const string& location) {
  string folder = Location::dir(location);
  return folder ? folder : Path::active();
}

// A Game Boy game goes into the slot of the Super Game Boy.
uint get_special_id_from_path(uint id, const string& path) {
  return path.endsWith(".gb") || path.endsWith(".gbc") ? ID::GameBoy : id;
}

// The importer describes the games of many systems, and the console would take any of them for an empty
// board.
bool fits(uint id, const Importer::System* system) {
  if (!system || id == ID::GameBoy || string(system->folderType()) == ".sfc") return true;
  return fail("Cannot run a game for the %s in the Super Famicom's cartridge slot.\n", system->name);
}

// A host passes a game inside an archive as "Games/Game.zip#folder/game.sfc", and names that game's files
// after the archive: "Game.srm". Only a '#' that follows an archive's suffix ends the archive's path.
string outsideArchive(const string& location) {
  std::string_view text = location;
  for (auto mark = text.find('#'); mark != text.npos; mark = text.find('#', mark + 1)) {
    string archive = slice(location, 0, mark);
    string suffix = Location::suffix(archive).downcase();
    if (suffix == ".zip" || suffix == ".7z") return archive;
  }
  return location;
}

string basePathOfImage(string location) {
  location = outsideArchive(location);
  string suffix = Location::suffix(location);
  if (string saves = hostFolder(Command::GetSaveFolder)) location = string(saves, Location::base(location));
  return location.trimRight(suffix, 1).append(".");
}

// An image that comes without a path is known by its digest. Its folder is made when there is a save to keep.
string folderForImage(std::span<const uint8> image) {
  string name(Hash::SHA256(image.data(), image.size()).digest(), ".sfc/");
  string saves = hostFolder(Command::GetSaveFolder);
  return saves ? string(saves, name) : string(Path::local(), "tovik/", name);
}

// The path of the Super Game Boy cartridge's ROM; empty when it is nowhere to be found.
string findSuperGameBoy() {
  inform("Trying to find %s in system directories.\n", string(sgb_path, "program.rom"));
  if (string rom = locate_libretro({sgb_path, "/program.rom"}); file::exists(rom)) return rom;

  for (const char* name : {"SGB.sfc/program.rom", "Super GameBoy.sfc/program.rom"}) {
    inform("Trying to find %s in system directories.\n", name);
    if (string rom = locate_libretro(name); file::exists(rom)) return rom;
  }
  return {};
}

}  // namespace

bool Program::loadGame(const GameInfo& game) {
  unloadGame();
  PixelFormat format = PixelFormat::XRGB8888;
  if (!ask(Command::SetPixelFormat, &format)) return fail("The host does not accept XRGB8888 pixels.\n");
  Emulator::audio.reset(2u, SampleRate);

  if (!insertGame(game)) {
    // With no base path left, a game that was loaded only in part has nowhere to save.
    forgetFiles();
    emulator->unload();
    return false;
  }
  powerOn();
  return true;
}

void Program::unloadGame() {
  emulator->unload();
  forgetFiles();
}

void Program::forgetFiles() {
  base_paths.reset();
  manifests.reset();
  for (LibretroOrvane& importer : orvane) importer.store.reset();
  clocks.reset();
  required_failed = false;
}

bool Program::insertGame(const GameInfo& game) {
  const auto& medium = emulator->media.first();
  // The link device loads native code from here, which must not depend on a search path.
  base_paths(ID::System) = absolute(locate_libretro({medium.name, ".sys/"}));

  if (game.data && game.size > Importer::LargestImage) return fail("The game is too large.\n");
  Bytes contents(static_cast<const uint8*>(game.data), game.data ? game.size : 0);
  string location = string(game.path).transform("\\", "/");
  bool inFolder = location.endsWith(".tml") || location.endsWith(".rom");
  uint id = get_special_id_from_path(medium.id, inFolder ? folderOf(location).trimRight("/", 1) : location);

  if (!(inFolder ? insertFolder(id, location, contents) : insertImage(id, location, contents))) return false;
  inform("Using base path: %s for game data.\n", base_paths(id));
  if (id == ID::GameBoy && !insertSuperGameBoy()) return false;

  bool loaded = emulator->load(medium.id) && emulator->loaded();
  if (required_failed) return false;
  return loaded || fail("The console cannot run this cartridge.\n");
}

// Where this yields no manifest, the console reads the one that lies in the folder.
bool Program::insertFolder(uint id, const string& location, Bytes contents) {
  string folder = base_paths(id) = folderOf(location);
  if (location.endsWith(".tml")) {
    manifests(id) = std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size());
  } else {
    inform("Trying to generate manifest for game folder: %s.\n", folder);
    manifests(id) = plain_orvane.manifest(folder);
  }
  return fits(id, Importer::systemOfFolder(folder));
}

bool Program::insertImage(uint id, const string& location, Bytes image) {
  if (image.empty()) return fail("The game is empty.\n");
  base_paths(id) = location ? basePathOfImage(location) : folderForImage(image);

  string name("game", location ? Location::suffix(location) : ".sfc");
  if (!orvane(id).import_rom(name, image)) return fail("Failed to import game with Orvane.\n");
  return fits(id, Importer::systemOfImage(name));
}

bool Program::insertSuperGameBoy() {
  string rom = findSuperGameBoy();
  if (!rom) return fail("Need to find Super GameBoy BIOS, but could not find it.\n");
  base_paths(ID::SuperFamicom) = Location::dir(rom);
  manifests(ID::SuperFamicom) = plain_orvane.manifest(Location::dir(rom));
  return manifests(ID::SuperFamicom) || fail("Could not create manifest for Super GameBoy BIOS.\n");
}

void Program::powerOn() {
  emulator->power();

  Emulator::video.setSaturation(1.0);
  Emulator::video.setGamma(1.0);
  Emulator::video.setLuminance(1.0);
  Emulator::video.setPalette();
  Emulator::audio.setFrequency(SampleRate);
  Emulator::audio.setVolume(1.0);
  Emulator::audio.setBalance(0.0);
  Emulator::audio.setReverb(false);

  emulator->connect(ID::Port::Controller1, ID::Device::Gamepad);
  emulator->connect(ID::Port::Controller2, ID::Device::Gamepad);

  Geometry geometry = avInfo().geometry;
  last_width = geometry.baseWidth;
  last_height = geometry.baseHeight;
  startKeeping();
}

}  // namespace Libretro
