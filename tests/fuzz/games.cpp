/*
 * Builds whole generated games: images with random programs and headers, the manifests that the
 * importer derives from them, and folders with the files that those manifests name. A case number
 * picks a row from the tables of boards and Game Boy controllers, and the row decides what the
 * header says. ROM files are cut from the same image that the importer has read, so header and
 * firmware must be in place before it runs. A Game Boy game comes with a Super Game Boy cartridge,
 * and a crowded board joins the parts of many boards under one manifest.
 */
#include "tests/fuzz/games.hpp"

#include <algorithm>

#include "importer/heuristics/heuristics.hpp"
#include "importer/heuristics/super-famicom.hpp"
#include "kesl/tml.hpp"
#include "tests/fuzz/programs.hpp"

namespace Tests::Fuzz {

namespace {

// clang-format off
const Chip Plain    = {{{0x700000, 0x71ffff}, {0x206000, 0x207fff}}};
const Chip Pack     = {{{0xc00000, 0xc00001}, {0xc02aaa, 0xc02aaa}, {0xc05555, 0xc05555}, {0xc00000, 0xefffff}},
                       {{0xc05555, 0xaa}, {0xc02aaa, 0x55}, {0xc05555, 0xa0}}};
const Chip MCC      = {{{0x015000, 0x015000}, {0x025000, 0x025000}, {0x000000, 0x0fffff}, {0xc00000, 0xffffff}},
                       {{0x015000, 0x80}, {0x025000, 0x80}, {0x035000, 0x80}, {0x055000, 0x80}, {0x0e5000, 0x80}}};
const Chip Sufami   = {{{0x208000, 0x5fffff}, {0x600000, 0x7dffff}}};
const Chip CC92     = {{{0xc00000, 0xc00000}, {0xe00000, 0xe00000}, {0x8000, 0x1fffff}}, {{0xe00000, 0x09}}};
const Chip PF94     = {{{0x106000, 0x106000}, {0x206000, 0x206000}, {0xc00000, 0xffffff}}, {{0x206000, 0x09}}};
const Chip SA1      = {{{0x2200, 0x2215}, {0x2220, 0x222a}, {0x2230, 0x2239}, {0x223f, 0x225b}, {0x2300, 0x230e},
                        {0x3000, 0x37ff}, {0x6000, 0x7fff}, {0x400000, 0x6fffff}},
                       {{0x2203, 0x00}, {0x2204, 0x90}, {0x2200, 0x00}, {0x2226, 0x80}, {0x2229, 0xff}}};
const Chip SuperFX  = {{{0x3000, 0x301f}, {0x301e, 0x301f}, {0x3030, 0x303f}, {0x3100, 0x32ff}, {0x700000, 0x71ffff}},
                       {{0x303a, 0x19}, {0x3034, 0x00}, {0x301f, 0xc0}}};
const Chip Cx4      = {{{0x7f40, 0x7f47}, {0x7f48, 0x7f5f}, {0x7f60, 0x7faf}, {0x6000, 0x7fff}},
                       {{0x7f49, 0x00}, {0x7f4a, 0xc0}, {0x7f4b, 0x00}, {0x7f4d, 0x00}, {0x7f4e, 0x00}, {0x7f4f, 0x00}}};
const Chip LoDSP    = {{{0x308000, 0x30ffff}}};
const Chip HiDSP    = {{{0x6000, 0x7fff}}};
const Chip ST010    = {{{0x600000, 0x600001}, {0x680000, 0x687fff}}};
const Chip ST018    = {{{0x3800, 0x3803}, {0x3804, 0x3804}}, {{0x3804, 0x00}}};
const Chip OBC1     = {{{0x7ff0, 0x7ff7}, {0x6000, 0x7fff}}};
const Chip SharpRTC = {{{0x2800, 0x2801}}, {{0x2801, 0x0e}, {0x2801, 0x00}}};
const Chip SDD1     = {{{0x4800, 0x480f}, {0x4300, 0x437f}, {0xc00000, 0xffffff}},
                       {{0x4800, 0xff}, {0x4801, 0xff}, {0x4300, 0x08}, {0x4304, 0xc0}, {0x4306, 0x01}, {0x420b, 0x01}}};
const Chip SPC7110  = {{{0x4800, 0x480c}, {0x4810, 0x481a}, {0x4820, 0x482f}, {0x4830, 0x4834}, {0x4840, 0x4842},
                        {0x500000, 0x50ffff}, {0xd00000, 0xffffff}},
                       {{0x4830, 0x80}, {0x4840, 0x01}, {0x4841, 0x03}}};
const Chip ICD2     = {{{0x6000, 0x6002}, {0x6004, 0x600f}, {0x7000, 0x700f}, {0x7800, 0x7800}}, {{0x6003, 0x81}}};
// clang-format on

constexpr uint LoROM = 0x7fc0, HiROM = 0xffc0, ExHiROM = 0x40ffc0;

// A board, as the header that makes the importer choose it.
struct Board {
  const char* name;
  // Special boards are told by this reference's address, so a row must name one of the constants
  // above and not a copy.
  const Chip& chip;
  // The high byte is the map mode and the low byte the cartridge type: 0x21'02 puts 0x21 at header
  // + 0x15 and 0x02 at header + 0x16.
  uint16 modeAndType;
  // The image must reach past its header: that of ExHiROM ends at 0x40ffe0, within its 0x410000
  // bytes.
  uint romSize = 0x20000;
  uint firmwareSize = 0;
  std::string_view title = "";
  std::string_view code = "";  // of the extended header
};

using namespace std::string_view_literals;
// The title begins with a zero byte, so a plain C string would end at once; the sv literal carries
// its length of 21.
constexpr auto CC92Title =
    "\x00\x08\x22\x02\x1c\x00\x10\x00\x08\x65\x80\x84\x20\x00\x22\x25\x00\x83\x0c\x80\x10"sv;

// clang-format off
const Board Boards[] = {
    {"LoROM",        Plain,    0x20'02},
    {"HiROM",        Plain,    0x21'02},
    {"ExLoROM",      Plain,    0x32'02},
    {"ExHiROM",      Plain,    0x25'02, 0x410000},
    {"LoROM slot",   Pack,     0x20'02, 0x20000,  0,       "",                      "ZAAJ"},
    {"HiROM slot",   Pack,     0x21'02, 0x20000,  0,       "",                      "ZAAJ"},
    {"Satellaview",  MCC,      0x20'02, 0x20000,  0,       "Satellaview BS-X     ", "ZBSJ"},
    {"Sufami Turbo", Sufami,   0x20'02},
    {"CC92",         CC92,     0x20'00, 0x1c0000, 0x2000,  CC92Title},
    {"PF94",         PF94,     0x20'00, 0x240000, 0x2000,  "PREHISTORIK MAN      "},
    {"SA-1",         SA1,      0x23'35},
    {"SuperFX",      SuperFX,  0x20'15},
    {"Cx4",          Cx4,      0x20'f3, 0x20000,  0xc00},
    {"DSP-1",        HiDSP,    0x21'03, 0x20000,  0x2000},
    {"DSP-4",        LoDSP,    0x30'03, 0x20000,  0x2000},
    {"ST010",        ST010,    0x30'f6, 0x20000,  0xd000},
    {"ST018",        ST018,    0x30'f5, 0x40000,  0x28000},
    {"OBC1",         OBC1,     0x30'25},
    {"Sharp RTC",    SharpRTC, 0x35'55},
    {"S-DD1",        SDD1,     0x32'45},
    {"SPC7110",      SPC7110,  0x3a'f9, 0x120000},
};
const Board SuperGameBoy = {"Super Game Boy", ICD2, 0x20'e3, 0x20000, 0x100, "Super GAMEBOY"};
// clang-format on

struct Controller {
  const char* name;
  uint8 type;
};

// Each type goes to 0x147 of the image. MBC1 and MBC1M share one, and makeGameBoy tells them apart
// by name.
constexpr Controller Controllers[] = {{"MBC0", 0x09},  {"MBC1", 0x03}, {"MBC1M", 0x03}, {"MBC2", 0x06},
                                      {"MBC3", 0x10},  {"MBC5", 0x1e}, {"MBC6", 0x20},  {"MBC7", 0x22},
                                      {"MMM01", 0x0d}, {"HuC1", 0xff}, {"HuC3", 0xfe},  {"TAMA", 0xfd}};

// Whole banks are added, so the result may be longer than `size`. The bank must not be empty, or
// the loop never ends.
Bytes repeat(const Bytes& bank, uint size) {
  Bytes rom;
  while (rom.size() < size) rom.insert(rom.end(), bank.begin(), bank.end());
  return rom;
}

void writeText(uint8* place, std::string_view text) { std::ranges::copy(text, place); }

// Clearing comes before all writes, since it covers the extended header, 0x10 bytes earlier, as
// well as the main one. The default title goes in first, and the board's own then replaces as many
// characters as it has.
void writeHeader(Dice& dice, Bytes& rom, const Board& board) {
  uint8 mode = byte(board.modeAndType, 1);
  uint8* header = &rom[mode == 0x25 ? ExHiROM : mode == 0x21 || mode == 0x35 ? HiROM : LoROM];
  std::fill(header - 0x10, header + 0x20, 0);
  writeText(header, "RANDOM PROGRAM       ");
  writeText(header, board.title);
  writeText(header - 0x0e, board.code);
  header[-0x03] = header[0x18] = dice.below(8);  // the size of the RAM
  header[0x15] = mode;
  header[0x16] = byte(board.modeAndType, 0);
  header[0x17] = dice.between(9, 10);
  header[0x19] = dice.oneIn(4) ? 2 : 0;  // Europe or Japan
  header[0x1a] = 0x33;
  // The usual value is a complement of 0xffff and a checksum of 0x0000, which add up to 0xffff as
  // the two should. The CC92 row gets a fixed pair that does not.
  writeLittle(header + 0x1c, 4, &board.chip == &CC92 ? 0x2d02'0100 : 0x0000'ffff);
}

// The adapter is known by a text where the program starts, so the program starts in the next bank.
void markSufamiTurbo(Bytes& rom) {
  // The bytes 5c 00 80 01 are a JML to $01:8000, which is offset 0x8000 of the image. The reset
  // vector becomes 0x8000 | 0x7f10 = 0xff10, where that jump lies. Without it the processor would
  // run into the text that now covers the program's start in the first bank.
  constexpr uint Jump = 0x7f10, JmlToBank1 = 0x018000'5c;
  writeText(&rom[0], "BANDAI SFC-ADX  SFC-ADX BACKUP");
  writeLittle(&rom[Jump], 4, JmlToBank1);
  writeLittle(&rom[0x7ffc], 2, 0x8000 | Jump);
}

// ROM files are cut from the image in the manifest's order. Some saves exist already, and hold noise.
void addFiles(Dice& dice, Folder& folder, std::span<const uint8>& image, const Markup::Node& node) {
  string name = node["name"].text();
  size_t size = node["size"].natural();
  if (name.endsWith(".rom")) {
    // A size beyond what is left takes the rest. `image` is a reference, so the recursion moves on
    // through it: of 0x20000 bytes of program and 0x2000 of firmware, a first ROM of 0x20000
    // leaves the firmware to the next.
    size = std::min(size, image.size());
    folder[name.data()] = {image.begin(), image.begin() + size};
    image = image.subspan(size);
  } else if (name && dice.oneIn(2)) {
    folder[name.data()] = dice.noise(size);
  }
  for (auto& child : node) addFiles(dice, folder, image, child);
}

Medium makeMedium(Dice& dice, const std::string& suffix, const Bytes& image, const string& manifest) {
  if (!manifest) throw std::logic_error("the importer does not recognise a generated image");
  Folder folder = {{"manifest.tml", bytesOf(manifest.data())}};
  std::span<const uint8> rest = image;
  addFiles(dice, folder, rest, TML::unserialize(manifest));
  return {suffix, image, folder};
}

void addStreams(Dice& dice, Folder& folder) {
  folder["msu1.rom"] = dice.noise(dice.magnitude(10));
  for (const char* name : {"track-0.pcm", "track-1.pcm", "track-65535.pcm"}) {
    Bytes& track = folder[name] = bytesOf("MSU1");
    // With 1 to 1024 bytes after its mark, a track may end before its four-byte loop point does.
    for (uint count = dice.magnitude(10); count--;) track.push_back(dice.edgyByte());
  }
}

Bytes makeFirmware(Dice& dice, const Board& board) {
  if (&board.chip == &ICD2) return gameBoyBootROM();
  if (&board.chip == &ST018) return armProgram(dice, board.firmwareSize);
  return dice.noise(board.firmwareSize);
}

// `chip` shapes the program, `board` the header and firmware. They come apart because makeGame may
// add a port to its copy of ICD2, while board.chip must remain the constant that makeFirmware
// compares by address.
Medium makeCartridge(Dice& dice, const Board& board, const Chip& chip) {
  Bytes bank = consoleProgram(dice, chip);
  // This is the span that writeHeader fills, from 0x10 bytes before 0x7fc0 to 0x20 after it; the
  // vectors from 0x7fe0 on are kept. It must precede the repeating, which copies it to every bank.
  std::fill(&bank[0x7fb0], &bank[0x7fe0], 0xff);  // no other bank may look like a header
  Bytes image = repeat(bank, board.romSize);
  writeHeader(dice, image, board);
  if (&board.chip == &Sufami) markSufamiTurbo(image);
  Bytes firmware = makeFirmware(dice, board);
  image.insert(image.end(), firmware.begin(), firmware.end());

  Medium medium = makeMedium(dice, ".sfc", image, Importer::SuperFamicomCartridge(image, true).manifest);
  addStreams(dice, medium.folder);
  return medium;
}

Medium makeGameBoy(Dice& dice, const Controller& controller) {
  uint sizeCode = dice.below(3);
  Bytes image = repeat(gameBoyProgram(dice), 0x8000 << sizeCode);
  image[0x147] = controller.type;
  image[0x148] = sizeCode;
  image[0x149] = dice.below(6);
  string manifest = Importer::GameBoyCartridge(image).manifest;
  // No header tells of the multicart wiring.
  if (controller.name == "MBC1M"sv) manifest.replace("MBC1", "MBC1M");
  return makeMedium(dice, ".gb", image, manifest);
}

}  // namespace

std::string Medium::manifest() const {
  const Bytes& text = folder.at("manifest.tml");
  return {text.begin(), text.end()};
}

uint boardCount() { return std::size(Boards) + std::size(Controllers); }

// Numbers wrap round: of 33 rows, 0 to 20 are boards and 21 to 32 controllers, so 33 is LoROM
// again. A board's game leaves gameBoy.suffix empty, by which callers tell the two kinds apart.
Game makeGame(Dice& dice, uint64 number) {
  uint index = number % boardCount();
  if (index < std::size(Boards))
    return {Boards[index].name, makeCartridge(dice, Boards[index], Boards[index].chip)};

  // Most programs leave the Game Boy running; the others keep resetting it and changing its speed.
  Chip chip = ICD2;
  if (dice.oneIn(8)) chip.ports.push_back({0x6003, 0x6003});
  const Controller& controller = Controllers[index - std::size(Boards)];
  // Braces evaluate from left to right, so the cartridge takes its throws before the Game Boy
  // image does, and a seed keeps its meaning. The arguments of a function call have no such order.
  return {controller.name, makeCartridge(dice, SuperGameBoy, chip), makeGameBoy(dice, controller)};
}

Folder crowdedBoard(Dice& dice, const Game& game) {
  Folder folder = game.cartridge.folder;
  std::string chips = "  nss\n    map address=00-3f:4100\n";
  for (uint index = 0; index < std::size(Boards); index++) {
    if (Boards[index].romSize > 0x40000 && dice.oneIn(2)) continue;
    Medium other = makeGame(dice, index).cartridge;
    std::string manifest = other.manifest();
    // Without its first line, the other manifest's parts fall under the first game's board.
    chips += manifest.substr(manifest.find('\n') + 1);
    // Names already in the folder keep their bytes, so boards that name the same file share the
    // first one's. The manifest stays the first game's too, until the joined text replaces it
    // below.
    folder.merge(other.folder);
  }
  folder["manifest.tml"] = bytesOf(game.cartridge.manifest() + chips);
  return folder;
}

}  // namespace Tests::Fuzz
