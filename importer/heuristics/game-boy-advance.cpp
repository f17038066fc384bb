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

bool links(Image image, std::string_view identifier) {
  auto isDigit = [](uint8 character) { return character >= '0' && character <= '9'; };
  for (size_t offset = 0; offset + 16 < image.size(); offset++) {
    if (!holds(image, offset, identifier)) continue;
    if (std::ranges::all_of(image.subspan(offset + identifier.size(), 3), isDigit)) return true;
  }
  return false;
}

}  // namespace

GameBoyAdvanceCartridge::GameBoyAdvanceCartridge(Image image) {
  manifest.append("board\n");
  addProgram(image.size(), "type=mrom ");
  for (auto [identifier, type, size] : SaveLibraries) {
    if (!links(image, identifier)) continue;
    manifest.append("  ram type=", type, " name=save.ram size=0x", hex(size), "\n");
    return;
  }
}

}  // namespace Importer
