/*
 * Builds a board manifest from an iNES image. The header gives the mapper number, the mirroring
 * and the ROM sizes. The mapper number picks a row of the table, which adds the board's id, chip,
 * pinout and program RAM size. The manifest is then written from the top down, its nesting shown
 * by the leading spaces.
 */
#include "importer/heuristics/heuristics.hpp"

namespace Importer {

namespace {

// A null `chip` or `pinout` leaves its line out of the manifest.
struct Board {
  uint mapper;
  const char* id;
  const char* chip;
  uint prgRAM;
  bool wiredMirroring;  // set by a solder pad, where other boards have a register
  const char* pinout = nullptr;
};

// By iNES mapper number. The first stands in for every number that is not listed.
// clang-format off
constexpr Board Boards[] = {
    { 0, "NES-NROM-256", nullptr,         0, true},
    { 1, "NES-SXROM",    "MMC1B2",   0x2000, false},
    { 2, "NES-UOROM",    nullptr,         0, true},
    { 3, "NES-CNROM",    nullptr,         0, true},
    { 4, "NES-TLROM",    "MMC3B",    0x2000, false},
    { 5, "NES-ELROM",    "MMC5",    0x10000, false},
    { 7, "NES-AOROM",    nullptr,         0, false},
    { 9, "NES-PNROM",    "MMC2",     0x2000, false},
    {10, "NES-FKROM",    "MMC4",     0x2000, false},
    {16, "BANDAI-FCG",   "LZ93D50",       0, false},
    {21, "KONAMI-VRC-4", "VRC4",     0x2000, false, "a0=1 a1=0"},
    {22, "KONAMI-VRC-2", "VRC2",          0, false, "a0=0 a1=1"},
    {23, "KONAMI-VRC-4", "VRC4",     0x2000, false, "a0=1 a1=0"},
    {24, "KONAMI-VRC-6", "VRC6",          0, false},
    {25, "KONAMI-VRC-4", "VRC4",     0x2000, false, "a0=1 a1=0"},
    {26, "KONAMI-VRC-6", "VRC6",     0x2000, false},
    {34, "NES-BNROM",    nullptr,         0, true},
    {66, "NES-GNROM",    nullptr,         0, true},
    {69, "SUNSOFT-5B",   "5B",       0x2000, false},
    {73, "KONAMI-VRC-3", "VRC3",     0x2000, true},
    {75, "KONAMI-VRC-1", "VRC1",          0, false},
    {85, "KONAMI-VRC-7", "VRC7",     0x2000, false},
};
// clang-format on

}  // namespace

FamicomCartridge::FamicomCartridge(Image image) {
  // An image that fails here adds nothing to the manifest. The size is tested first, so the header
  // bytes below can be read.
  if (image.size() < HeaderSize || !holds(image, 0, "NES\x1a")) return;
  // Byte 6 holds the low half of the number and byte 7 the high: 0x50 and 0x10 give 0x15, mapper
  // 21.
  mapper = image[6] >> 4 | (image[7] & 0xf0);
  mirror = bit(image[6], 3) << 1 | bit(image[6], 0);
  const Board& board = rowFor(Boards, &Board::mapper, mapper);
  prgROM = image[4] * 0x4000;
  prgRAM = board.prgRAM;
  chrROM = image[5] * 0x2000;
  // A count of zero 8 KiB character banks means that the board has RAM there instead.
  chrRAM = chrROM ? 0 : 0x2000;

  manifest.append("board id:", board.id, "\n");
  if (board.chip) manifest.append("  chip type=", board.chip, "\n");
  // Indented to sit beneath the chip, so a row with a pinout needs a chip too.
  if (board.pinout) manifest.append("    pinout ", board.pinout, "\n");
  if (board.wiredMirroring) manifest.append("  mirror mode=", mirror ? "vertical" : "horizontal", "\n");

  manifest.append("  prg\n");
  addMemory("    rom name=program.rom", prgROM);
  addMemory("    ram name=save.ram", prgRAM);

  manifest.append("  chr\n");
  addMemory("    rom name=character.rom", chrROM);
  addMemory("    ram", chrRAM);
}

}  // namespace Importer
