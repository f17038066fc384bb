// The media that plug into a cartridge. Each is a game folder of its own, with its own path id and manifest;
// the base board's manifest says only where their memories appear.
#include "emulator/manifest.hpp"
#include "emulator/platform.hpp"
#include "kesl/tml.hpp"
#include "sfc/cartridge/cartridge.hpp"
#include "sfc/slot/bsmemory/bsmemory.hpp"
#include "sfc/slot/sufamiturbo/sufamiturbo.hpp"

namespace SuperFamicom {

namespace {

// Asks the platform what is in a slot; false if it is empty.
bool request(uint& pathID, uint slotID, const string& name, const string& type) {
  auto medium = Emulator::platform->load(slotID, name, type);
  if (medium) pathID = *medium.pathID;
  return bool(medium);
}

bool request(SufamiTurboCartridge& slot) { return request(slot.pathID, slot.slotID, "Sufami Turbo", "st"); }

}  // namespace

void Cartridge::loadSlotMedia(Markup::Node board) {
  bool packSlot = board["mcc"] || board["bsmemory"];
  if (packSlot && request(bsmemory.pathID, ID::BSMemory, "BS Memory", "bs")) loadBSMemory();
  if (board["sufamiturbo"] && request(sufamiturboA)) loadSufamiTurboA();
  // The base cartridge runs whatever is wrong with the media in it. The platform has heard of any missing
  // file, and may still give up.
  failed = false;
}

bool Cartridge::loadSlotManifest(string& text, uint pathID) {
  auto file = open("manifest.tml", Required, pathID);
  if (file) text = Emulator::Manifest::read(*file);
  return bool(file);
}

bool Cartridge::loadBSMemory() {
  if (!loadSlotManifest(information.manifest.bsMemory, bsmemory.pathID)) return false;
  auto document = TML::unserialize(information.manifest.bsMemory);
  information.title.bsMemory = document["information/title"].text();
  bsmemory.readOnly = document["board/rom/type"].text() == "mrom";
  loadMemory(bsmemory.memory, document["board/rom"], Required, bsmemory.pathID);
  bsmemory.power();
  return true;
}

void Cartridge::loadBSMemoryPack(Markup::Node node) {
  has.BSMemorySlot = true;
  if (bsmemory.size()) loadMaps(node, bsmemory);
}

bool Cartridge::loadSufamiTurboA() {
  string& text = information.manifest.sufamiTurboA;
  if (!loadSufamiTurboCartridge(sufamiturboA, text, information.title.sufamiTurboA)) return false;
  if (TML::unserialize(text)["board/linkable"] && request(sufamiturboB)) loadSufamiTurboB();
  return true;
}

bool Cartridge::loadSufamiTurboB() {
  return loadSufamiTurboCartridge(sufamiturboB, information.manifest.sufamiTurboB,
                                  information.title.sufamiTurboB);
}

bool Cartridge::loadSufamiTurboCartridge(SufamiTurboCartridge& slot, string& manifest, string& title) {
  if (!loadSlotManifest(manifest, slot.pathID)) return false;
  auto document = TML::unserialize(manifest);
  title = document["information/title"].text();
  loadMemory(slot.rom, document["board/rom"], Required, slot.pathID);
  loadMemory(slot.ram, document["board/ram"], Optional, slot.pathID);
  return true;
}

void Cartridge::loadSufamiTurbo(Markup::Node node, SufamiTurboCartridge& slot) {
  has.SufamiTurboSlots = true;
  if (slot.rom.size()) loadMaps(node["rom"], slot.rom);
  if (slot.ram.size()) loadMaps(node["ram"], slot.ram);
}

void Cartridge::saveSufamiTurbo(SufamiTurboCartridge& slot, const string& manifest) {
  saveMemory(slot.ram, TML::unserialize(manifest)["board/ram"], slot.pathID);
}

}  // namespace SuperFamicom
