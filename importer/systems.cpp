/*
 * Holds the table of systems and the functions that it points to. An import looks up a system by
 * suffix, calls its `heuristics` when no database entry serves, and then its `carve`. Going the
 * other way, `romFiles` lists a folder's files so that they can be joined again. Each pair of
 * `carve` and `romFiles` must therefore agree on names and order.
 */
#include "importer/systems.hpp"

#include "importer/heuristics/heuristics.hpp"
#include "importer/heuristics/super-famicom.hpp"
#include "importer/orvane.hpp"
#include "kesl/directory.hpp"
#include "kesl/location.hpp"

namespace Importer {

namespace {

constexpr const char* WideLabel = "sha256:   ";
constexpr const char* NarrowLabel = "sha256: ";

string withInformation(const string& board, const Game& game, const string& regionLine = {}) {
  // Without a board the result stays empty, which the importer takes as no description at all.
  if (!board) return {};
  return {board,
          "\ninformation\n",
          regionLine,
          string("  title:  ", Location::prefix(game.location), "\n"),
          string("  sha256: ", game.digest, "\n"),
          string("  note:   ", HeuristicNote, "\n")};
}

// For heuristics that describe only the board.
template <typename Cartridge>
string boardOf(const Game& game) {
  return withInformation(Cartridge(game.image).manifest, game);
}

// For those that write their own information block.
template <typename Cartridge>
string manifestOf(const Game& game) {
  return Cartridge(game.location, game.image).manifest;
}

// The cuts follow the image's layout: header, program, character. A character size of zero yields
// no file and is no error, but a size beyond what is left rejects the image.
bool carveFamicom(Carving& roms, const Markup::Node& board) {
  roms.cut("ines.rom", FamicomCartridge::HeaderSize);
  roms.cut("program.rom", board["prg/rom/size"].natural());
  roms.cut("character.rom", board["chr/rom/size"].natural());
  return !roms.missing;
}

string_vector famicomFiles(const string&) { return {"ines.rom", "program.rom", "character.rom"}; }

string superFamicomManifest(const Game& game) {
  // The name is appended without a slash, which suits a folder, whose location `manifest` ends in
  // one.
  SuperFamicomCartridge cartridge(game.image, game.importer.exists({game.location, "msu1.rom"}));
  bool pal = cartridge.region == SuperFamicomCartridge::Region::PAL;
  return withInformation(cartridge.manifest, game, {"  region: ", pal ? "PAL" : "NTSC", "\n"});
}

// The order of a manifest's ROM nodes is the layout of the image.
void superFamicomManifestScan(Carving& roms, const Markup::Node& node) {
  // A node comes before its children, and each cut advances `rest`, so the walk must keep the
  // manifest's order. Names such as "save.ram" take nothing from the image.
  if (string name = node["name"].text(); name.endsWith(".rom")) roms.cut(name, node["size"].natural());
  for (const Markup::Node& child : node) superFamicomManifestScan(roms, child);
}

bool carveSuperFamicom(Carving& roms, const Markup::Node& board) {
  // Must come before the scan: a header left in place would shift each ROM's data.
  roms.rest = SuperFamicomCartridge::withoutCopierHeader(roms.rest);
  superFamicomManifestScan(roms, board);
  // A shortage is no rejection here. It stays in `roms.missing`, so that the import can name the
  // files to append.
  return true;
}

string_vector superFamicomFiles(const string& folder) {
  string_vector listing = directory::files(folder, "*.rom");
  string_vector names = {"program.rom", "data.rom"};
  // These patterns need text before the last two parts, so "program.rom" and "data.rom", listed
  // above, are not matched a second time.
  for (const char* pattern : {"slot-*.rom", "*.boot.rom", "*.program.rom", "*.data.rom"}) {
    names.appendAll(listing.match(pattern));
  }
  return names;
}

bool carvePCEngine(Carving& roms, const Markup::Node&) {
  // The size passed below is read after this, so it no longer counts a header that was removed.
  roms.rest = PCEngineCartridge::withoutCopierHeader(roms.rest);
  roms.cut("program.rom", roms.rest.size());
  return true;
}

}  // namespace

// clang-format off
constinit const std::array<System, SystemCount> systems = {{
    {"Famicom",          {".fc", ".nes"},         boardOf<FamicomCartridge>,         WideLabel,   ".sav",
                         carveFamicom, famicomFiles},
    {"Super Famicom",    {".sfc", ".smc"},        superFamicomManifest,              WideLabel,   ".srm",
                         carveSuperFamicom, superFamicomFiles},
    {"Master System",    {".ms", ".sms"},         manifestOf<MasterSystemCartridge>, NarrowLabel},
    {"Mega Drive",       {".md", ".smd", ".gen"}, manifestOf<MegaDriveCartridge>,    NarrowLabel},
    {"PC Engine",        {".pce"},                manifestOf<PCEngineCartridge>,     NarrowLabel, ".sav",
                         carvePCEngine},
    {"SuperGrafx",       {".sg", ".sgx"},         manifestOf<SuperGrafxCartridge>,   NarrowLabel},
    {"Game Boy",         {".gb"},                 boardOf<GameBoyCartridge>,         WideLabel},
    {"Game Boy Color",   {".gbc"},                boardOf<GameBoyCartridge>,         WideLabel},
    {"Game Boy Advance", {".gba"},                boardOf<GameBoyAdvanceCartridge>,  WideLabel},
    {"Game Gear",        {".gg"},                 manifestOf<GameGearCartridge>,     NarrowLabel},
    {"WonderSwan",       {".ws"},                 manifestOf<WonderSwanCartridge>,   NarrowLabel},
    {"WonderSwan Color", {".wsc"},                manifestOf<WonderSwanCartridge>,   NarrowLabel},
    {"BS Memory",        {".bs"},                 boardOf<BSMemoryCartridge>,        WideLabel,   nullptr},
    {"Sufami Turbo",     {".st"},                 boardOf<SufamiTurboCartridge>,     WideLabel},
}};
// clang-format on

void Carving::cut(const string& name, uint64 size) {
  // A node without a size, such as the MSU1's data, names a file that is no part of the image.
  if (!size) return;
  // With 0x8000 bytes left, a file of 0x10000 is recorded as missing and `rest` stays as it is, so
  // a smaller file later may still be cut. A file of exactly 0x8000 fits and leaves nothing.
  if (size > rest.size()) {
    missing.append(name);
    return;
  }
  // Only a view is stored; the image's bytes are not copied.
  files.append({name, rest.first(size)});
  rest = rest.subspan(size);
}

// The default for systems whose image is one ROM; `programOnly` is its counterpart.
bool System::carveWhole(Carving& roms, const Markup::Node&) {
  roms.cut("program.rom", roms.rest.size());
  return true;
}

string_vector System::programOnly(const string&) { return {"program.rom"}; }

// Lower case lets "GAME.NES" match the table's ".nes".
string typeOf(const string& location) { return Location::suffix(location).downcase(); }

const System* systemOfImage(const string& location) {
  string wanted = typeOf(location);
  for (const System& system : systems) {
    for (const char* type : system.imageTypes) {
      // Systems with fewer than three suffixes leave null slots, which must be skipped before the
      // comparison.
      if (type && wanted == type) return &system;
    }
  }
  return nullptr;
}

const System* systemOfFolder(const string& location) {
  const System* system = systemOfImage(location);
  // Only the first suffix marks a folder: ".sfc" gives the Super Famicom, while ".smc" gives null
  // although images may use it.
  return system && typeOf(location) == system->folderType() ? system : nullptr;
}

}  // namespace Importer
