// What can be told about a Super Famicom cartridge from its image alone: the kind of board, the chip on it,
// and whether that chip's firmware follows the ROM. The result is the "board" part of a manifest.
// The header lies at 00:ffc0 on the bus, but where that is in the image depends on the very board that is
// sought; so each possible place is scored, and the most plausible one is believed.
#pragma once

#include "importer/importer.hpp"

namespace Importer {

struct SuperFamicomCartridge {
  enum class Region : uint { NTSC, PAL };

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

  // The three boards on which a DSP1 is found have its ports in different places.
  enum class DSP1MapType : uint { None, SmallLoROM, LargeLoROM, HiROM };

  static Image withoutCopierHeader(Image image);

  SuperFamicomCartridge(Image image, bool hasMSU1);

  string manifest;  // empty when the image is not of a cartridge that can be described

  uint romSize = 0;  // without the firmware
  uint ramSize = 0;
  uint firmwareAppended = 0;
  string firmwareName;  // of the firmware that the image lacks
  BoardType boardType = BoardType::Unrecognized;
  Region region = Region::NTSC;
  DSP1MapType dsp1MapType = DSP1MapType::None;

  bool hasBSXSlot = false;
  bool hasSuperFX = false;
  bool hasSA1 = false;
  bool hasSharpRTC = false;
  bool hasEpsonRTC = false;
  bool hasSDD1 = false;
  bool hasSPC7110 = false;
  bool hasCx4 = false;
  bool hasDSP1 = false;
  bool hasDSP2 = false;
  bool hasDSP3 = false;
  bool hasDSP4 = false;
  bool hasOBC1 = false;
  bool hasST010 = false;
  bool hasST011 = false;
  bool hasST018 = false;

private:
  struct Header;

  // What follows the SPC7110's program ROM in the image is its data ROM.
  static constexpr uint SPC7110ProgramSize = 0x100000;

  explicit SuperFamicomCartridge(Image image) { readHeader(image); }
  bool isEvent() const { return boardType == BoardType::EventCC92 || boardType == BoardType::EventPF94; }

  // super-famicom-header.cpp
  static uint scoreHeader(Image image, uint address);
  static Header findHeader(Image image);
  static BoardType specialBoard(Image image, const Header& header);
  void readHeader(Image image);
  void readChips(const Header& header);
  void findFirmware(uint size);
  BoardType ordinaryBoard(const Header& header) const;

  // super-famicom-boards.cpp
  string memoryText() const;
  string chipText() const;
  string saveRAMMap() const;
};

}  // namespace Importer
