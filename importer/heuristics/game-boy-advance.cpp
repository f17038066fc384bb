#include "importer/heuristics/heuristics.hpp"

namespace Importer {

namespace {

// The header says nothing about saving, but the library that a game links for its kind of memory leaves
// its name and a version of three digits in the ROM.
struct SaveLibrary {
  std::string_view identifier;
  const char* type;
  uint size;
};

// The first that occurs decides. An EEPROM's size cannot be told from the image.
// clang-format off
constexpr SaveLibrary SaveLibraries[] = {
    {"SRAM_V",     "sram",    0x8000},
    {"SRAM_F_V",   "sram",    0x8000},
    {"EEPROM_V",   "eeprom",       0},
    {"FLASH_V",    "flash",  0x10000},
    {"FLASH512_V", "flash",  0x10000},
    {"FLASH1M_V",  "flash",  0x20000},
};
// clang-format on

// The libraries in a ROM, each once and with its version, in the order of the table.
string_vector linkedLibraries(Image image) {
  constexpr size_t VersionDigits = 3, Margin = 16;
  std::string_view rom(reinterpret_cast<const char*>(image.data()), image.size());
  size_t end = std::max(rom.size(), Margin) - Margin;

  string_vector found;
  for (const SaveLibrary& library : SaveLibraries) {
    std::string_view identifier = library.identifier;
    for (size_t offset = 0; (offset = rom.find(identifier, offset)) < end; offset++) {
      std::string_view name = rom.substr(offset, identifier.size() + VersionDigits);
      bool versioned = name.find_first_not_of("0123456789", identifier.size()) == name.npos;
      if (versioned && !found.find(name)) found.append(name);
    }
  }
  return found;
}

}  // namespace

GameBoyAdvanceCartridge::GameBoyAdvanceCartridge(Image image) {
  for (const string& library : linkedLibraries(image)) identifiers.append(identifiers ? "," : "", library);

  manifest.append("board\n");
  addProgram(image.size(), "type=mrom ");
  for (auto [identifier, type, size] : SaveLibraries) {
    if (!identifiers.beginsWith(identifier)) continue;
    manifest.append("  ram type=", type, " name=save.ram size=0x", hex(size), "\n");
    return;
  }
}

}  // namespace Importer
