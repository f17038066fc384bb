/*
 * Builds the board that a manifest describes, writes its battery memories back and reports what is
 * loaded. load() clears the shared state, asks the platform for a medium, parses the manifest and
 * passes it to loadCartridge(), which runs a loader for each known node it finds. The loaders fill
 * memories, bind them to the bus and note trouble in failed, which load() checks once they are
 * through. identity() hashes the ROMs they loaded, so it runs last. save() parses the stored
 * manifest text again and therefore needs information as load() left it.
 */
#include "sfc/cartridge/cartridge.hpp"

#include "emulator/manifest.hpp"
#include "emulator/platform.hpp"
#include "kesl/hash/sha256.hpp"
#include "kesl/tml.hpp"
#include "sfc/coprocessor/armdsp/armdsp.hpp"
#include "sfc/coprocessor/hitachidsp/hitachidsp.hpp"
#include "sfc/coprocessor/necdsp/necdsp.hpp"
#include "sfc/coprocessor/sa1/sa1.hpp"
#include "sfc/coprocessor/sdd1/sdd1.hpp"
#include "sfc/coprocessor/spc7110/spc7110.hpp"
#include "sfc/coprocessor/superfx/superfx.hpp"
#include "sfc/slot/bsmemory/bsmemory.hpp"
#include "sfc/slot/sufamiturbo/sufamiturbo.hpp"

namespace SuperFamicom {

Cartridge cartridge;

bool Cartridge::load() {
  information = {};
  // Flags left from an earlier game would send identity() down the wrong branch.
  has = {};
  failed = false;

  auto medium = Emulator::platform->load(ID::SuperFamicom, "Super Famicom", "sfc", {"Auto", "NTSC", "PAL"});
  if (!medium) return false;
  // Set before the loaders run, because open() and openSave() fall back on this path id when they
  // are given none.
  information.pathID = *medium.pathID;
  information.region = medium.option;

  auto file = open("manifest.tml", Required, uint(ID::SuperFamicom));
  if (!file) return false;
  information.manifest.cartridge = Emulator::Manifest::read(*file);
  auto document = TML::unserialize(information.manifest.cartridge);
  if (!document["board"]) return false;

  loadCartridge(document);
  if (failed) return false;
  information.sha256 = identity();
  return true;
}

void Cartridge::loadCartridge(Markup::Node document) {
  auto board = document["board"];
  information.title.cartridge = document["information/title"].text();
  // A region the user picked stands. "Auto" follows the manifest, so "pal" gives "PAL"; with any
  // other text it stays "Auto".
  if (information.region == "Auto") {
    if (board["region"].text() == "ntsc") information.region = "NTSC";
    if (board["region"].text() == "pal") information.region = "PAL";
  }

  // Comes before the board's loaders for two reasons: they map a slot's memory only if it already
  // has a size, and this call ends by clearing failed, which would wipe out their errors.
  loadSlotMedia(board);

  // Where maps overlap, the later one wins.
  if (auto node = board["rom"]) loadROM(node);
  if (auto node = board["ram"]) loadRAM(node);
  if (auto node = board["icd2"]) loadICD2(node);
  if (auto node = board["mcc"]) loadMCC(node);
  if (auto node = board["bsmemory"]) loadBSMemoryPack(node);
  auto slots = board.find("sufamiturbo");
  // The first node describes slot A and the second slot B; further ones are ignored.
  if (slots.size() > 0) loadSufamiTurbo(slots[0], sufamiturboA);
  if (slots.size() > 1) loadSufamiTurbo(slots[1], sufamiturboB);
  if (auto node = board["nss"]) loadNSS(node);
  if (auto node = board["event"]) loadEvent(node);
  if (auto node = board["sa1"]) loadSA1(node);
  if (auto node = board["superfx"]) loadSuperFX(node);
  if (auto node = board["armdsp"]) loadARMDSP(node);
  if (auto node = board["hitachidsp"]) loadHitachiDSP(node);
  if (auto node = board["necdsp"]) loadNECDSP(node);
  if (auto node = board["epsonrtc"]) loadEpsonRTC(node);
  if (auto node = board["sharprtc"]) loadSharpRTC(node);
  if (auto node = board["spc7110"]) loadSPC7110(node);
  if (auto node = board["sdd1"]) loadSDD1(node);
  if (auto node = board["obc1"]) loadOBC1(node);
  if (auto node = board["msu1"]) loadMSU1(node);
}

// The digest of what makes this game this game: the medium in the slot if there is one, else every ROM.
string Cartridge::identity() {
  // The digest of a Super Game Boy comes from loadGameBoy() instead.
  if (has.ICD2) return {};
  Hash::SHA256 sha256;
  auto add = [&](std::span<const uint8> bytes) { sha256.input(bytes.data(), bytes.size()); };

  if (has.MCC) {
    add(bsmemory.memory.bytes());
    return sha256.digest();
  }
  if (has.SufamiTurboSlots) {
    add(sufamiturboA.rom.bytes());
    add(sufamiturboB.rom.bytes());
    return sha256.digest();
  }

  // The parts are hashed as one run of bytes, so their order must stay fixed or known games would
  // get new digests. An empty part adds nothing, which is why no chip flag is tested here.
  add(rom.bytes());
  add(sa1.rom.bytes());
  add(superfx.rom.bytes());
  add(hitachidsp.rom.bytes());
  add(spc7110.prom.bytes());
  add(spc7110.drom.bytes());
  add(sdd1.rom.bytes());
  add(armdsp.firmware());
  add(hitachidsp.firmware());
  add(necdsp.firmware());
  return sha256.digest();
}

void Cartridge::save() {
  saveCartridge(TML::unserialize(information.manifest.cartridge));
  // The RAM of a slot is described by the slot's own manifest, not by the board's.
  saveSufamiTurbo(sufamiturboA, information.manifest.sufamiTurboA);
  saveSufamiTurbo(sufamiturboB, information.manifest.sufamiTurboB);
}

void Cartridge::saveCartridge(Markup::Node document) {
  auto board = document["board"];
  // Board RAM is written first, so a chip that saves under the same name replaces it. saveARMDSP()
  // avoids this by asking batteryFile().
  if (auto node = board["ram"]) saveRAM(node);
  if (auto node = board["mcc"]) saveMCC(node);
  if (auto node = board["event"]) saveEvent(node);
  if (auto node = board["sa1"]) saveSA1(node);
  if (auto node = board["superfx"]) saveSuperFX(node);
  if (auto node = board["armdsp"]) saveARMDSP(node);
  if (auto node = board["hitachidsp"]) saveHitachiDSP(node);
  if (auto node = board["necdsp"]) saveNECDSP(node);
  if (auto node = board["epsonrtc"]) saveEpsonRTC(node);
  if (auto node = board["sharprtc"]) saveSharpRTC(node);
  if (auto node = board["spc7110"]) saveSPC7110(node);
  if (auto node = board["sdd1"]) saveSDD1(node);
  // Manifests may give the board a RAM of the same name, which the OBC1 hides; the later write wins.
  if (auto node = board["obc1"]) saveOBC1(node);
}

// Save before this: once ram is empty, saveMemory() writes nothing for it.
void Cartridge::unload() {
  rom.reset();
  ram.reset();
}

// Meant for display: the headings join separate manifests, and save() parses the single texts
// instead. Empty texts get no heading.
string Cartridge::manifest() const {
  auto& texts = information.manifest;
  string joined = texts.cartridge;
  if (texts.gameBoy) joined.append("\n[[Game Boy]]\n\n", texts.gameBoy);
  if (texts.bsMemory) joined.append("\n[[BS Memory]]\n\n", texts.bsMemory);
  if (texts.sufamiTurboA) joined.append("\n[[Sufami Turbo - Slot A]]\n\n", texts.sufamiTurboA);
  if (texts.sufamiTurboB) joined.append("\n[[Sufami Turbo - Slot B]]\n\n", texts.sufamiTurboB);
  return joined;
}

string Cartridge::title() const {
  auto& texts = information.title;
  string joined = texts.cartridge;
  // A base titled "A" with a pack titled "B" gives "A + B"; empty slots add no separator.
  for (auto& text : {texts.gameBoy, texts.bsMemory, texts.sufamiTurboA, texts.sufamiTurboB}) {
    if (text) joined.append(" + ", text);
  }
  return joined;
}

}  // namespace SuperFamicom
