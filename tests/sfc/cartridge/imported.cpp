// The boards that the importer writes, loaded into the console and probed through its bus.
#include "tests/importer/library.hpp"
#include "tests/support/machine.hpp"

namespace Tests {
namespace {

constexpr unsigned High = RawImage::High, Extended = RawImage::Extended;

// Bus addresses, each with the offset in a memory that it must show.
using Probes = std::vector<std::pair<uint, uint>>;

// The image is what the importer gets, and the probes are what its board must then show. A board
// that leaves ram out, such as TwoMebibytesWithSlot, simply has no RAM probes to loop over.
struct Board {
  const char* name;
  RawImage image;
  Probes rom, ram = {};
};

// clang-format off
const Board Boards[] = {
    {"LoROM", {.size = 1536 * KiB, .ramCode = 5},
     {{0x018004, 0x008004}, {0xaf8000, 0x178000}, {0x308000, 0x100000}, {0x410000, 0x008000}},
     {{0x700004, 0x0004}, {0x71fffc, 0x7ffc}, {0xf00008, 0x0008}}},
    {"LargeLoROM", {.size = 4 * MiB, .ramCode = 3},
     {{0x708000, 0x380000}, {0xfffffc, 0x3ffffc}, {0xef0000, 0x378000}},
     {{0x701ffc, 0x1ffc}, {0x712004, 0x0004}}},
    {"LoROMWithLargeRAM", {.ramCode = 7},
     {{0x718000, 0x008000}},
     {{0x700004, 0x00004}, {0x710004, 0x08004}, {0x720004, 0x10004}, {0xf37ffc, 0x1fffc}}},
    {"HiROM", {.header = High, .size = 3 * MiB, .mode = 0x31, .ramCode = 5},
     {{0x018004, 0x018004}, {0x410004, 0x010004}, {0xeffffc, 0x2ffffc}, {0xf00000, 0x200000}},
     {{0x306004, 0x0004}, {0x316004, 0x2004}, {0xb37ffc, 0x7ffc}}},
    {"ExLoROM", {.size = 6 * MiB, .ramCode = 6},
     {{0x3f8000, 0x1f8000}, {0x400004, 0x400004}, {0x5ffffc, 0x5ffffc}},
     {{0x216004, 0x2004}, {0x710004, 0x8004}}},
    {"ExHiROM", {.header = Extended, .size = 6 * MiB, .mode = 0x35, .ramCode = 6},
     {{0x008004, 0x408004}, {0x5f0004, 0x5f0004}, {0x818004, 0x018004}, {0xff0004, 0x3f0004}},
     {{0x216004, 0x2004}, {0x710004, 0x8004}}},
    {"LoROMWithSlot", {.size = 3 * MiB, .ramCode = 6, .gameCode = "ZAAJ"},
     {{0x018004, 0x008004}, {0x218004, 0x108004}, {0x818004, 0x208004}, {0xa18004, 0x108004}},
     {{0x710004, 0x8004}}},
    {"TwoMebibytesWithSlot", {.size = 2 * MiB, .gameCode = "ZAAJ"},
     {{0x3f8004, 0x1f8004}, {0x818004, 0x008004}, {0xbf8004, 0x1f8004}}},
    {"OneMebibyteWithSlot", {.size = MiB, .gameCode = "ZAAJ"},
     {{0x218004, 0x008004}, {0x828004, 0x010004}, {0xbf8004, 0x0f8004}}},
    {"HiROMWithSlot", {.header = High, .size = 2 * MiB, .mode = 0x21, .ramCode = 5, .gameCode = "ZAAJ"},
     {{0x018004, 0x018004}, {0xdf0004, 0x1f0004}},
     {{0x206004, 0x0004}, {0x216004, 0x2004}, {0xa37ffc, 0x7ffc}}},
};
// clang-format on

void PrintTo(const Board& board, std::ostream* out) { *out << board.name; }

struct ImportedBoard : Library, testing::WithParamInterface<Board> {};

// The image and the save hold numbered words, each equal to its own offset, so a word read through
// the bus tells which part of a memory is mapped there. In the LoROM board, bank 01 shows the
// second 32 KiB of the ROM, so 01:8004 must read 0x008004.
TEST_P(ImportedBoard, ShowsItsRomAndRamAtTheRightOffsets) {
  const Board& board = GetParam();
  MemoryImporter importer;
  ASSERT_TRUE(importer.importBytes("game.sfc", board.image.build()));
  // The shift turns the RAM code into a size: 5 gives 32 KiB and 7 gives 128 KiB, whose last word
  // is the one at 0x1fffc that LoROMWithLargeRAM probes.
  importer.files["save.ram"] = numberedBytes(KiB << board.image.ramCode);
  Machine machine;
  machine.bootIdle(importer.files);

  auto offsetAt = [&](uint address) { return readLittle(machine.read(address, 4).data(), 4); };
  for (auto [address, offset] : board.rom) {
    // ROM must ignore this. Had the byte landed, the word would read 0xff000000 above its offset.
    machine.write(address + 3, 0xff);
    EXPECT_EQ(offsetAt(address), offset) << std::hex << address;
  }
  for (auto [address, offset] : board.ram) {
    // Offsets stay below 16 MiB, so the top byte of a word is free for proving that the address
    // can be written: 70:0004 must then read 0xff000004.
    machine.write(address + 3, 0xff);
    EXPECT_EQ(offsetAt(address), 0xff00'0000 | offset) << std::hex << address;
    // Zero is what the top byte held before, so later probes find the numbering intact.
    machine.write(address + 3, 0);
  }
}

// The names printed by PrintTo become parts of the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Plain, ImportedBoard, testing::ValuesIn(Boards), testing::PrintToStringParamName());

}  // namespace
}  // namespace Tests
