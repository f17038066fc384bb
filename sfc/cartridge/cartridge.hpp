// The cartridge: it turns a game folder into hardware. The folder's manifest describes the board; for each
// node of it a loader fills the memories from their files, marks the chip present and binds it to the bus.
// Battery-backed memories go back to their files through the savers.
#pragma once

#include <array>
#include <span>

#include "kesl/markup.hpp"
#include "kesl/maybe.hpp"
#include "kesl/vfs.hpp"
#include "sfc/memory/bus.hpp"
#include "sfc/memory/memory.hpp"

namespace SuperFamicom {

struct SufamiTurboCartridge;

struct Cartridge {
  using File = shared_pointer<vfs::file>;
  enum Need : bool { Optional, Required };

  bool load();
  void save();
  void unload();
  void serialize(serializer& s) { s(ram); }

  // Takes over the identity of the game in a Super Game Boy, which the Game Boy loads and saves itself.
  bool loadGameBoy();

  // Each reads the medium in a slot from its folder, and leaves the bus as it is. False without a manifest.
  bool loadBSMemory();
  bool loadSufamiTurboA();
  bool loadSufamiTurboB();

  // The cartridge's own text, followed by those of the media in its slots.
  string manifest() const;
  string title() const;

  // The one way to a file that a manifest names: never outside the medium's folder. A required file that
  // cannot be had fails the load.
  File open(const string& name, Need, maybe<uint> pathID = {});

  MappedRAM rom;
  MappedRAM ram;

  struct Information {
    struct Texts {
      string cartridge;
      string gameBoy;
      string bsMemory;
      string sufamiTurboA;
      string sufamiTurboB;
    };
    using Manifest = Texts;
    using Title = Texts;

    uint pathID = 0;
    string region;
    string sha256;
    Manifest manifest;
    Title title;
  } information;

  struct Has {
    bool ICD2 = false;
    bool MCC = false;
    bool NSS = false;
    bool Event = false;
    bool SA1 = false;
    bool SuperFX = false;
    bool ARMDSP = false;
    bool HitachiDSP = false;
    bool NECDSP = false;
    bool EpsonRTC = false;
    bool SharpRTC = false;
    bool SPC7110 = false;
    bool SDD1 = false;
    bool OBC1 = false;
    bool MSU1 = false;
    bool BSMemorySlot = false;
    bool SufamiTurboSlots = false;
  } has;

private:
  // cartridge.cpp
  void loadCartridge(Markup::Node document);
  void saveCartridge(Markup::Node document);
  string identity();

  // files.cpp
  void loadMemory(MappedRAM&, Markup::Node, Need, maybe<uint> pathID = {});
  void saveMemory(MappedRAM&, Markup::Node, maybe<uint> pathID = {});
  void loadBytes(std::span<uint8>, Markup::Node, Need, maybe<uint> pathID);
  void saveBytes(std::span<const uint8>, Markup::Node, maybe<uint> pathID);
  File openSave(Markup::Node, maybe<uint> pathID);
  bool readOnlyFile(const string& name) const;
  bool batteryFile(const string& name) const;

  // maps.cpp
  void loadMap(Markup::Node map, Memory&, const Bus::Pager& = {});
  void loadMap(Markup::Node map, const Bus::Reader&, const Bus::Writer&, const Bus::Pager& = {});
  // Binds every "map" child of a node.
  void loadMaps(Markup::Node parent, Memory&, const Bus::Pager& = {});
  void loadMaps(Markup::Node parent, const Bus::Reader&, const Bus::Writer&, const Bus::Pager& = {});
  // The same for a chip with two pairs of handlers: a map whose text is "mcu" gets the second.
  void loadRootMaps(Markup::Node chip, const Bus::Reader&, const Bus::Writer&, const Bus::Reader& mcuReader,
                    const Bus::Writer& mcuWriter);
  // The S-CPU reaches these bytes directly, so the memory must not be replaced while the game is loaded.
  void loadPlainMaps(Markup::Node parent, MappedRAM&);

  // boards.cpp
  void loadROM(Markup::Node);
  void loadRAM(Markup::Node);
  void saveRAM(Markup::Node);
  void loadICD2(Markup::Node);
  void loadMCC(Markup::Node);
  void saveMCC(Markup::Node);
  void loadNSS(Markup::Node);
  void loadEvent(Markup::Node);
  void saveEvent(Markup::Node);
  void loadSA1(Markup::Node);
  void saveSA1(Markup::Node);
  void loadSuperFX(Markup::Node);
  void saveSuperFX(Markup::Node);
  void loadSPC7110(Markup::Node);
  void saveSPC7110(Markup::Node);
  void loadSDD1(Markup::Node);
  void saveSDD1(Markup::Node);
  void loadOBC1(Markup::Node);
  void saveOBC1(Markup::Node);
  void loadMSU1(Markup::Node);

  // slots.cpp
  void loadSlotMedia(Markup::Node board);
  bool loadSlotManifest(string& text, uint pathID);
  void loadBSMemoryPack(Markup::Node);
  bool loadSufamiTurboCartridge(SufamiTurboCartridge&, string& manifest, string& title);
  void loadSufamiTurbo(Markup::Node, SufamiTurboCartridge&);
  void saveSufamiTurbo(SufamiTurboCartridge&, const string& manifest);

  // firmware.cpp
  void loadARMDSP(Markup::Node);
  void saveARMDSP(Markup::Node);
  void loadHitachiDSP(Markup::Node);
  void saveHitachiDSP(Markup::Node);
  void loadNECDSP(Markup::Node);
  void saveNECDSP(Markup::Node);
  template <typename Word, size_t Size>
  void loadWords(std::array<Word, Size>&, uint count, Markup::Node, Need);
  void loadEpsonRTC(Markup::Node);
  void saveEpsonRTC(Markup::Node);
  void loadSharpRTC(Markup::Node);
  void saveSharpRTC(Markup::Node);
  void loadClock(auto& clock, Markup::Node);
  void saveClock(const auto& clock, Markup::Node);

  bool failed = false;  // the board cannot be built as its manifest describes it
};

extern Cartridge cartridge;

}  // namespace SuperFamicom
