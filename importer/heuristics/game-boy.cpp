/*
 * Turns a Game Boy image into a board manifest by looking up its cartridge type byte in a table of
 * mappers. The constructor first settles which header to believe, then readHeader copies the table
 * row and the decoded sizes into fields, and the manifest is written from those fields alone. The
 * ROM size comes from the header's code and not from the image's length. An image under 0x4000
 * bytes is left before anything is read or written.
 */
#include "importer/heuristics/heuristics.hpp"

namespace Importer {

namespace {

enum HeaderField : uint {
  Logo = 0x104,
  ColourFlag = 0x143,
  CartridgeType = 0x147,
  RomSizeCode = 0x148,
  RamSizeCode = 0x149
};

enum Feature : uint { RAM = 1, Battery = 2, Accelerometer = 4, Rumble = 8 };

// Rows are positional, so one with a clock but no fixed RAM size must put 0 before the clock's
// size, as type 0x0f does.
struct Board {
  uint type;
  const char* mapper;
  uint features = 0;
  uint ramSize = 0;  // where the controller fixes it, whatever the header says
  uint rtcSize = 0;
  uint flashSize = 0;
};

// clang-format off
constexpr Board Boards[] = {
    {0x00, "MBC0"},
    {0x01, "MBC1"},
    {0x02, "MBC1",  RAM},
    {0x03, "MBC1",  RAM | Battery},
    {0x05, "MBC2",  RAM,           0x100},
    {0x06, "MBC2",  RAM | Battery, 0x100},
    {0x08, "MBC0",  RAM},
    {0x09, "MBC0",  RAM | Battery},
    {0x0b, "MMM01"},
    {0x0c, "MMM01", RAM},
    {0x0d, "MMM01", RAM | Battery},
    {0x0f, "MBC3",  Battery,       0,      13},
    {0x10, "MBC3",  RAM | Battery, 0,      13},
    {0x11, "MBC3"},
    {0x12, "MBC3",  RAM},
    {0x13, "MBC3",  RAM | Battery},
    {0x19, "MBC5"},
    {0x1a, "MBC5",  RAM},
    {0x1b, "MBC5",  RAM | Battery},
    {0x1c, "MBC5",  Rumble},
    {0x1d, "MBC5",  RAM | Rumble},
    {0x1e, "MBC5",  RAM | Battery | Rumble},
    {0x20, "MBC6",  RAM | Battery, 0x8000, 0, 0x100000},
    {0x22, "MBC7",  RAM | Battery | Accelerometer | Rumble, 0x100},
    {0xfc, "CAMERA"},
    {0xfd, "TAMA",  RAM | Battery, 0x20,   21},
    {0xfe, "HuC3",  RAM | Battery},
    {0xff, "HuC1",  RAM | Battery},
};
// clang-format on

uint decodeRomSize(uint code) {
  if (code <= 8) return 0x8000 << code;
  // A second chip of 128, 256 or 512 KiB beside one of 1 MiB.
  if (code >= 0x52 && code <= 0x54) return 0x100000 + (0x8000 << bits(code, 0, 3));
  return 0x8000;
}

uint decodeRamSize(uint code) {
  // Indexed by code and not sorted by size: code 4 is 0x20000, code 5 only 0x10000. A code past
  // the end counts as no RAM.
  constexpr uint Sizes[] = {0, 0x800, 0x2000, 0x8000, 0x20000, 0x10000};
  return code < std::size(Sizes) ? Sizes[code] : 0;
}

// An MMM01 multicart starts from its last 32 KiB, so that is where its menu and its true header are.
Image findHeader(Image image) {
  // Images from 0x4000 bytes get this far, and last() must not ask for more than there is.
  if (image.size() < 0x8000) return image;
  Image menu = image.last(0x8000);
  bool multicart = GameBoyCartridge::hasLogo(menu, 6) && oneOf(menu[CartridgeType], {0x0b, 0x0c, 0x0d});
  return multicart ? menu : image;
}

}  // namespace

// The length is explicit because the pattern contains a zero byte, where a C string would end. It
// may be at most 8.
bool GameBoyCartridge::hasLogo(Image image, uint length) {
  return holds(image, Logo, {"\xce\xed\x66\x66\xcc\x0d\x00\x0b", length});
}

GameBoyCartridge::GameBoyCartridge(Image image) {
  if (image.size() < 0x4000) return;
  readHeader(findHeader(image));

  manifest.append("board mapper=", mapper);
  manifest.append(accelerometer ? " accelerometer" : "", rumble ? " rumble" : "", "\n");
  addProgram(romSize);
  if (flash) addMemory("  flash name=download.rom", flashSize);
  // Only what a battery keeps alive gets a file, and every clock has one.
  if (ram) addMemory(battery ? "  ram name=save.ram" : "  ram", ramSize);
  if (rtc) addMemory("  rtc name=rtc.ram", rtcSize);
}

void GameBoyCartridge::readHeader(Image header) {
  // A flag byte of 0x80 gives 2 and 0xc0 gives 3, so the two fields are never both true.
  cgbCompatible = bits(header[ColourFlag], 6, 7) == 2;
  cgbExclusive = bits(header[ColourFlag], 6, 7) == 3;

  const Board& board = rowFor(Boards, &Board::type, header[CartridgeType]);
  mapper = board.mapper;
  flash = board.flashSize;
  battery = board.features & Battery;
  ram = board.features & RAM;
  rtc = board.rtcSize;
  accelerometer = board.features & Accelerometer;
  rumble = board.features & Rumble;

  flashSize = board.flashSize;
  romSize = decodeRomSize(header[RomSizeCode]);
  ramSize = board.ramSize ? board.ramSize : decodeRamSize(header[RamSizeCode]);
  rtcSize = board.rtcSize;
}

}  // namespace Importer
