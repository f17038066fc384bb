/*
 * Builds small synthetic cartridge images, runs them through the Super Famicom heuristics and
 * checks the manifests that come out. The `Boards` table drives one parameterised test, which
 * imports an image into memory with and without a 512-byte copier header and its firmware, then
 * once more through the temporary library folder. The tests below it skip the importer: they set
 * single header values, build the manifest directly with `describe` and search its text with
 * `mentions`.
 */
#include "importer/heuristics/super-famicom.hpp"

#include "kesl/tml.hpp"
#include "tests/importer/library.hpp"

namespace Tests {
namespace {

using namespace std::string_view_literals;

constexpr uint High = RawImage::High, Extended = RawImage::Extended;

using Files = std::vector<std::pair<std::string, uint>>;

// One row of the table. The sizes in `roms` must add up to `image.size`, because the test cuts the
// image into these files back to back: 256 + 512 + 512 + 512 KiB make the 1792 KiB of CC92.
struct Board {
  // Becomes part of the test's name through `PrintTo`, so it must be unique and hold nothing but
  // letters, digits and underscores.
  const char* name;
  RawImage image;
  const char* nodes;  // the board's children
  const char* line;   // something that sets it apart from its neighbours
  // In the order in which the parts follow the ROM in a complete image. The names must also match
  // what the importer reports as missing, in this order.
  Files firmware = {};
  // The default reads `image`, which works because that member is declared, and so initialised,
  // earlier.
  Files roms = {{"program.rom", image.size}};
};

// The defaults append 8 KiB to an image. ST010 and ST011 pass 48 and 4 KiB instead, which makes 52
// KiB.
Files dsp(const std::string& chip, uint program = 6 * KiB, uint data = 2 * KiB) {
  return {{chip + ".program.rom", program}, {chip + ".data.rom", data}};
}

// The first three files take 1280 KiB, and `last` is the rest of the image: 512 KiB for CC92 and 1
// MiB for PF94.
Files eventRoms(uint last) {
  return {
      {"program.rom", 256 * KiB}, {"slot-1.rom", 512 * KiB}, {"slot-2.rom", 512 * KiB}, {"slot-3.rom", last}};
}

// clang-format off
const Board Boards[] = {
    {"LoROM", {.size = 32 * KiB, .ramCode = 3}, "rom ram msu1", "size=0x2000\n    map address=70-7d,f0-ff:0000-ffff\n"},
    {"HiROM", {.header = High, .mode = 0x31, .ramCode = 5}, "rom ram msu1", "size=0x8000\n    map address=10-3f,90-bf"},
    {"ExLoROMByMode", {.mode = 0x32}, "rom msu1", "map address=40-7d:0000-ffff\n"},
    {"ExLoROMBySize", {.size = 4 * MiB + 32 * KiB}, "rom msu1", "map address=40-7d:0000-ffff\n"},
    {"ExHiROM", {.header = Extended, .size = 4 * MiB + 64 * KiB, .mode = 0x35, .type = 0x55, .ramCode = 3},
     "rom ram sharprtc msu1", "00-3f:8000-ffff base=0x400000"},
    {"SuperFX", {.type = 0x1a, .ramCode = 1, .expansionRamCode = 6}, "superfx msu1", "ram name=save.ram size=0x10000"},
    {"SA1", {.mode = 0x23, .type = 0x35, .ramCode = 5, .gameCode = "ZX3J"}, "sa1 msu1", "bwram name=save.ram size=0x8000"},
    {"SA1WithoutRAM", {.mode = 0x23, .type = 0x34}, "sa1 msu1", "c0-ff:0000-ffff\n    iram"},
    {"SDD1", {.mode = 0x32, .type = 0x45, .ramCode = 3}, "sdd1 msu1", "70-73:0000-ffff mask=0x8000"},
    {"OBC1", {.mode = 0x30, .type = 0x25}, "rom obc1 msu1", "ram name=save.ram size=0x2000"},
    {"SPC7110", {.header = High, .size = 1088 * KiB, .mode = 0x3a, .type = 0xf5}, "spc7110 msu1", "save.ram size=0x0\n",
     {}, {{"program.rom", MiB}, {"data.rom", 64 * KiB}}},
    {"SPC7110WithClock", {.header = High, .size = 1088 * KiB, .mode = 0x3a, .type = 0xf9}, "spc7110 epsonrtc msu1",
     "4840-4842", {}, {{"program.rom", MiB}, {"data.rom", 64 * KiB}}},

    {"Cx4", {.type = 0xf3}, "hitachidsp msu1", "model=HG51B169", {{"cx4.data.rom", 3 * KiB}}},
    {"DSP1OneMebibyte", {.size = MiB, .type = 0x03}, "rom necdsp msu1", "20-3f,a0-bf:8000-ffff mask=0x3fff", dsp("dsp1b")},
    {"DSP1FourMebibytes", {.size = 4 * MiB, .mode = 0x30, .type = 0x05}, "rom necdsp msu1",
     "60-6f,e0-ef:0000-7fff mask=0x3fff", dsp("dsp1b")},
    {"DSP1HiROM", {.header = High, .mode = 0x31, .type = 0x05}, "rom necdsp msu1", "00-1f,80-9f:6000-7fff mask=0xfff",
     dsp("dsp1b")},
    {"DSP2", {.type = 0x05}, "rom necdsp msu1", "20-3f,a0-bf:8000-ffff", dsp("dsp2")},
    {"DSP3", {.mode = 0x30, .type = 0x05, .company = 0xb2}, "rom necdsp msu1", "20-3f,a0-bf:8000-ffff", dsp("dsp3")},
    {"DSP4", {.mode = 0x30, .type = 0x03}, "rom necdsp msu1", "30-3f,b0-bf:8000-ffff", dsp("dsp4")},
    {"ST010", {.mode = 0x30, .type = 0xf6, .romCode = 10}, "rom necdsp msu1", "frequency=11000000",
     dsp("st010", 48 * KiB, 4 * KiB)},
    {"ST011", {.mode = 0x30, .type = 0xf6, .romCode = 9}, "rom necdsp msu1", "frequency=15000000",
     dsp("st011", 48 * KiB, 4 * KiB)},
    {"ST018", {.size = 256 * KiB, .mode = 0x30, .type = 0xf5, .ramCode = 3}, "rom ram armdsp msu1", "size=0x4000 volatile",
     dsp("st018", 128 * KiB, 32 * KiB)},

    {"SuperGameBoy", {.title = "Super GAMEBOY        "}, "rom icd2 msu1", "revision=1", {{"sgb1.boot.rom", 256}}},
    {"SuperGameBoy2", {.title = "Super GAMEBOY2       "}, "rom icd2 msu1", "revision=2", {{"sgb2.boot.rom", 256}}},
    {"SufamiTurbo", {.destination = 2, .opening = "BANDAI SFC-ADX  SFC-ADX BACKUP"}, "rom sufamiturbo sufamiturbo msu1",
     "region=ntsc"},
    {"Satellaview", {.destination = 2, .title = "Satellaview BS-X     ", .gameCode = "ZBSJ"}, "ram mcc msu1", "region=ntsc"},
    {"LoROMWithSlot", {.destination = 2, .gameCode = "Z2AJ"}, "rom ram bsmemory msu1", "region=ntsc"},
    {"HiROMWithSlot", {.header = High, .mode = 0x21, .gameCode = "ZAAJ"}, "rom ram bsmemory msu1", "60-7f,e0-ff:0000-ffff"},

    {"CC92", {.size = 1792 * KiB, .checksums = 0x2d02'0100,
              .title = "\x00\x08\x22\x02\x1c\x00\x10\x00\x08\x65\x80\x84\x20\x00\x22\x25\x00\x83\x0c\x80\x10"sv},
     "event necdsp", "20-3f,a0-bf:8000-ffff mask=0x3fff", dsp("dsp1"), eventRoms(512 * KiB)},
    {"PF94", {.size = 2304 * KiB, .checksums = 0x0000'ffff, .title = "PREHISTORIK MAN      "},
     "event necdsp", "event=PF94", dsp("dsp1"), eventRoms(MiB)},
};
// clang-format on

struct SuperFamicomBoard : Library, testing::WithParamInterface<Board> {};

// GoogleTest finds this by its signature in the namespace of `Board`. Without it a parameter would
// be printed as raw bytes, which do not make a test name.
void PrintTo(const Board& board, std::ostream* out) { *out << board.name; }

std::string childNames(const std::string& manifest) {
  string names;
  Markup::Node board = TML::unserialize(manifest)["board"];
  // A region adds just a blank, which `strip` can remove only at either end. It is left out
  // because the rows check the region through `line`.
  for (const Markup::Node& child : board) names.append(child.name() == "region" ? "" : child.name(), " ");
  return names.strip().data();
}

// Empty when the heuristics do not recognise the image. The text is copied into the result, so it
// outlives the temporary cartridge.
std::string describe(const Bytes& image) {
  return Importer::SuperFamicomCartridge(image, false).manifest.data();
}
bool mentions(const Bytes& image, const char* text) {
  return describe(image).find(text) != std::string::npos;
}

TEST_P(SuperFamicomBoard, IsTheSameWithAndWithoutCopierHeaderAndFirmware) {
  const Board& board = GetParam();
  Bytes complete = board.image.build();
  Files files = board.roms;
  string_vector firmwareNames;
  for (const auto& [name, size] : board.firmware) {
    // The fill value is the number of files so far. Behind a single program.rom the first part is
    // all ones and the second all twos, so swapped or misplaced parts fail the comparison below.
    // It must be read before the part joins `files`.
    complete.resize(complete.size() + size, files.size());
    files.emplace_back(name, size);
    firmwareNames.append(name);
  }

  MemoryImporter importer;
  std::string expected;
  // The pass without a copier header comes first, and its manifest is what the later imports are
  // compared with.
  for (uint copierHeader : {0, 512}) {
    SCOPED_TRACE(copierHeader);
    Bytes image(copierHeader + complete.size());
    std::ranges::copy(complete, image.begin() + copierHeader);

    ASSERT_TRUE(importer.importBytes("game.sfc", image)) << importer.error().data();
    if (expected.empty()) expected = boardOf(importer.manifestText());
    EXPECT_EQ(boardOf(importer.manifestText()), expected);
    // One more than the parts, for manifest.tml.
    EXPECT_EQ(importer.files.size(), files.size() + 1);
    auto position = complete.begin();
    for (const auto& [name, size] : files) {
      // A file that was not written counts as empty here, as the map creates it on access. The
      // number of files is therefore checked before this loop.
      EXPECT_TRUE(importer.files[name] == Bytes(position, position + size)) << name;
      position += size;
    }

    if (board.firmware.empty()) continue;
    // Drops the firmware from the end but keeps the copier header in front. The import must now
    // fail and name what is missing, yet still write the same board; `importBytes` clears the
    // files first, so the manifest cannot be left over from the pass above.
    image.resize(copierHeader + board.image.size);
    EXPECT_FALSE(importer.importBytes("game.sfc", image));
    EXPECT_TRUE(importer.missing() == firmwareNames);
    EXPECT_EQ(boardOf(importer.manifestText()), expected);
  }
  EXPECT_EQ(childNames(expected), board.nodes);
  EXPECT_NE(expected.find(board.line), std::string::npos) << expected;

  // The folder's files join into the same image again.
  ASSERT_EQ(import("game.sfc", complete), "Super Famicom/game.sfc/");
  // Here the whole text counts, including the information block that `boardOf` cuts off above.
  EXPECT_EQ(folderManifest("Super Famicom/game.sfc"),
            home.readText("library/Super Famicom/game.sfc/manifest.tml"));
}

INSTANTIATE_TEST_SUITE_P(Every, SuperFamicomBoard, testing::ValuesIn(Boards),
                         testing::PrintToStringParamName());

// Both headers start out sound, and each case then overwrites one byte of the LoROM one. The first
// two cases leave a tie, so they expect no HiROM map; the others must hand the victory to the
// rival.
TEST(SuperFamicomHeader, TheMorePlausiblePlaceWinsAndATieGoesToLoROM) {
  const struct {
    const char* flaw;  // of the LoROM header, whose HiROM rival has none
    int offset;
    uint8 value;
    bool hiROM = true;
  } cases[] = {
      {"none", 0, 'T', false},
      {"only its speed", 0x15, 0x30, false},
      {"map mode", 0x15, 0x21},
      {"cartridge type", 0x16, 8},
      {"ROM size", 0x17, 0x10},
      {"RAM size", 0x18, 8},
      {"destination", 0x19, 14},
      {"company", 0x1a, 1},
      {"checksum", 0x1e, 0},
      {"reset into RAM", 0x3d, 0x7f},
      {"starts with lda", -0x20, 0xa9},
  };
  for (auto [flaw, offset, value, hiROM] : cases) {
    Bytes image = RawImage{.header = High, .mode = 0x21}.build();
    // Lays a complete LoROM image over the lower half-bank, so that both places hold a good
    // header.
    std::copy_n(RawImage().build().begin(), 32 * KiB, image.begin());
    // Offsets count from the start of the header, so -0x20 lies before it. 0x3d is the high byte
    // of the reset vector: 0x7f there starts the program below 0x8000, outside the ROM.
    image[RawImage::Low + offset] = value;
    EXPECT_EQ(mentions(image, "40-7f,c0-ff"), hiROM) << flaw;
  }
  // Nothing but zeros still gets a board.
  EXPECT_TRUE(mentions(Bytes(128 * KiB), "40-6f,c0-ef"));
}

// The codes sit on the edges of the PAL range: 0x01 and 0x0d are just outside, 0x02 and 0x0c just
// inside. The top bit of 0x82 changes nothing about 0x02.
TEST(SuperFamicomHeader, TheDestinationGivesTheRegion) {
  for (uint8 code : {0x00, 0x01, 0x0d}) EXPECT_TRUE(mentions(RawImage{.destination = code}.build(), "=ntsc"));
  for (uint8 code : {0x02, 0x0c, 0x82}) EXPECT_TRUE(mentions(RawImage{.destination = code}.build(), "=pal"));
}

// A RAM code of 3 otherwise gives 1 KiB << 3 = 0x2000 bytes, as in the LoROM row of the table.
TEST(SuperFamicomHeader, ARomSizeOfZeroMeansNoRam) {
  EXPECT_FALSE(mentions(RawImage{.ramCode = 3, .romCode = 0}.build(), "save.ram"));
}

TEST(SuperFamicomHeader, FirmwareIsNamedOnlyWhileItIsLacking) {
  Bytes image = RawImage{.mode = 0x30, .type = 0xf6}.build();
  EXPECT_TRUE(Importer::SuperFamicomCartridge(image, false).firmwareName == "ST011");
  // The size of both ST011 parts, 48 + 4 KiB. The added bytes are zeros, so their presence is
  // enough and their content does not matter.
  image.resize(image.size() + 52 * KiB);
  EXPECT_FALSE(Importer::SuperFamicomCartridge(image, false).firmwareName);
}

// 0x22200 is 136 KiB and 512 bytes. Those 512 bytes must stay part of the ROM, or the manifest
// would say 0x22000.
TEST(SuperFamicomHeader, AnOddSizeAloneIsNoCopierHeader) {
  EXPECT_TRUE(mentions(RawImage{.size = 0x22200}.build(), "size=0x22200"));
}

// Some of these are close to images that do get a board. The Sufami Turbo row has a longer
// opening, the SPC7110 rows have 1088 KiB instead of 512, and the LoROM row has the one byte that
// the last image lacks.
TEST(SuperFamicomHeader, OtherKindsOfImageGetNoManifest) {
  Bytes gameBoy = RawImage().build();
  place(gameBoy, 0x104, "\xce\xed\x66\x66\xcc\x0d\x00\x0b"sv);
  EXPECT_EQ(describe(gameBoy), "");
  EXPECT_EQ(describe(RawImage{.mode = 0x80, .title = "A MEMORY PACK      \0\0"sv}.build()), "");
  EXPECT_EQ(describe(RawImage{.opening = "BANDAI SFC-ADX"}.build()), "");
  EXPECT_EQ(describe(RawImage{.header = High, .size = 512 * KiB, .mode = 0x3a, .type = 0xf5}.build()), "");
  EXPECT_EQ(describe(Bytes(32 * KiB - 1)), "");
}

}  // namespace
}  // namespace Tests
