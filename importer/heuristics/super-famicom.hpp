// What can be told about a Super Famicom cartridge from its image alone: the kind of board, the chip on it,
// and whether that chip's firmware follows the ROM. The result is the "board" part of a manifest.
// The header lies at 00:ffc0 on the bus, but where that is in the image depends on the very board that is
// sought; so each possible place is scored, and the most plausible one is believed.
#pragma once

#include "importer/importer.hpp"

namespace Importer {

struct SuperFamicomCartridge {
  enum class Region : uint { NTSC, PAL };

  static Image withoutCopierHeader(Image image);

  SuperFamicomCartridge(Image image, bool hasMSU1);

  string manifest;  // empty when the image is not of a cartridge that can be described
  Region region = Region::NTSC;

private:
  enum class BoardType : uint {
    BSXBase,
    SufamiTurboBase,
    SuperGameBoy1,
    SuperGameBoy2,
    LoROM,
    HiROM,
    ExLoROM,
    ExHiROM,
    SuperFXROM,
    SA1ROM,
    LoROMBSXSlot,
    HiROMBSXSlot,
    EventCC92,
    EventPF94,
    // These get no manifest.
    Unrecognized,
    GameBoyImage,
    BSMemoryPack,
    SufamiTurboGame,
  };

  // A header can announce only one.
  enum class Chip : uint {
    None,
    SuperFX,
    SA1,
    SharpRTC,
    SDD1,
    SPC7110,
    SPC7110WithEpsonRTC,
    Cx4,
    DSP1,
    DSP2,
    DSP3,
    DSP4,
    OBC1,
    ST010,
    ST011,
    ST018,
  };

  struct Header;

  // What follows the SPC7110's program ROM in the image is its data ROM.
  static constexpr uint SPC7110ProgramSize = 0x100000;

  explicit SuperFamicomCartridge(Image image) { readHeader(image); }
  bool hasSPC7110() const { return chip == Chip::SPC7110 || chip == Chip::SPC7110WithEpsonRTC; }

  // super-famicom-header.cpp
  static uint scoreHeader(Image image, uint address);
  static Header findHeader(Image image);
  static BoardType specialBoard(Image image, const Header& header);
  static Chip announcedChip(const Header& header);
  void readHeader(Image image);
  uint appendedFirmware(uint size) const;
  BoardType ordinaryBoard(const Header& header) const;

  // super-famicom-boards.cpp
  string memoryText() const;
  string chipText() const;
  string saveRAMMap() const;

  uint romSize = 0;  // without the firmware
  uint ramSize = 0;
  uint firmwareAppended = 0;
  BoardType boardType = BoardType::Unrecognized;
  Chip chip = Chip::None;
  bool hiROMMode = false;  // what the header claims, wherever it was found
};

}  // namespace Importer
