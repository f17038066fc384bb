// The loaders and savers of the chips whose memories are all plain ROM and RAM.
#include "emulator/platform.hpp"
#include "gb/cartridge/cartridge.hpp"
#include "sfc/cartridge/cartridge.hpp"
#include "sfc/coprocessor/event/event.hpp"
#include "sfc/coprocessor/icd2/icd2.hpp"
#include "sfc/coprocessor/mcc/mcc.hpp"
#include "sfc/coprocessor/msu1/msu1.hpp"
#include "sfc/coprocessor/nss/nss.hpp"
#include "sfc/coprocessor/obc1/obc1.hpp"
#include "sfc/coprocessor/sa1/sa1.hpp"
#include "sfc/coprocessor/sdd1/sdd1.hpp"
#include "sfc/coprocessor/spc7110/spc7110.hpp"
#include "sfc/coprocessor/superfx/superfx.hpp"

namespace SuperFamicom {

void Cartridge::loadROM(Markup::Node node) {
  loadMemory(rom, node, Required);
  // Has to follow loadMemory(): the maps take the memory's bytes, size and write protection as
  // they stand at this moment.
  loadPlainMaps(node, rom);
}

void Cartridge::loadRAM(Markup::Node node) {
  // Optional has two effects: a missing file does not fail the load, and the memory stays
  // writable.
  loadMemory(ram, node, Optional);
  loadPlainMaps(node, ram);
}

void Cartridge::saveRAM(Markup::Node node) { saveMemory(ram, node); }

void Cartridge::loadICD2(Markup::Node node) {
  has.ICD2 = true;
  // A revision of 0 is raised to 1, while 2 stays 2.
  icd2.revision = std::max<uint>(node["revision"].natural(), 1);
  loadMaps(node, {&ICD2::readIO, &icd2}, {&ICD2::writeIO, &icd2});
}

// Call this once load() is done. That clears information and, for a board with an ICD2, stores the
// empty digest that identity() returns, so a digest put here earlier would be lost.
bool Cartridge::loadGameBoy() {
  information.sha256 = GameBoy::cartridge.sha256();
  information.manifest.gameBoy = GameBoy::cartridge.manifest();
  information.title.gameBoy = GameBoy::cartridge.title();
  return true;
}

void Cartridge::loadMCC(Markup::Node node) {
  // The MCC also counts as a BS Memory slot, as loadSlotMedia() fills the pack for an "mcc" node
  // too. identity() then hashes that pack and leaves out mcc.rom.
  has.MCC = has.BSMemorySlot = true;
  loadMemory(mcc.rom, node["rom"], Required);
  loadMemory(mcc.psram, node["ram"], Optional);

  loadRootMaps(node, {&MCC::read, &mcc}, {&MCC::write, &mcc}, bindMember<&MCC::mcuRead>(&mcc),
               bindMember<&MCC::mcuWrite>(&mcc));
  loadMaps(node["ram"], mcc.psram);
}

void Cartridge::saveMCC(Markup::Node node) { saveMemory(mcc.psram, node["ram"]); }

void Cartridge::loadNSS(Markup::Node node) {
  has.NSS = true;
  nss.setDip(Emulator::platform->dipSettings(node));
  loadMaps(node, {&NSS::read, &nss}, {&NSS::write, &nss});
}

void Cartridge::loadEvent(Markup::Node node) {
  auto roms = node.find("rom");
  // With any other number of ROM nodes the chip is left out: nothing is loaded or mapped and
  // has.Event stays false, but the load as a whole goes on.
  if (roms.size() != event.rom.size()) return;
  has.Event = true;
  for (uint index = 0; index < roms.size(); index++) loadMemory(event.rom[index], roms[index], Required);
  loadMemory(event.ram, node["ram"], Optional);
  // Any text other than "PF94" selects CC92.
  event.board = node.text() == "PF94" ? Event::Board::PF94 : Event::Board::CC92;
  event.timer = node["timer"].natural();

  loadRootMaps(node, {&Event::read, &event}, {&Event::write, &event}, bindMember<&Event::mcuRead>(&event),
               bindMember<&Event::mcuWrite>(&event));
  loadMaps(node["ram"], event.ram);
}

void Cartridge::saveEvent(Markup::Node node) { saveMemory(event.ram, node["ram"]); }

void Cartridge::loadSA1(Markup::Node node) {
  has.SA1 = true;
  loadMemory(sa1.rom, node["rom"], Required);
  loadMemory(sa1.bwram, node["bwram"], Optional);
  loadMemory(sa1.iram, node["iram"], Optional);

  // Handlers carry no size, so a map without one reaches the bus with size 0. The iram maps below
  // can fall back on the size of their memory.
  loadMaps(node, bindMember<&SA1::readIO>(&sa1), bindMember<&SA1::writeIO>(&sa1));
  // The ROM maps also hand the bus a pager, which the register and BW-RAM maps do without.
  loadMaps(node["rom"], bindMember<&SA1::mmcromRead>(&sa1), bindMember<&SA1::mmcromWrite>(&sa1),
           bindMember<&SA1::mmcromPage>(&sa1));
  loadMaps(node["bwram"], bindMember<&SA1::mmcbwramRead>(&sa1), bindMember<&SA1::mmcbwramWrite>(&sa1));
  // The file fills iram, but the bus is given cpuiram, whose size is the default for these maps.
  loadMaps(node["iram"], sa1.cpuiram);
}

void Cartridge::saveSA1(Markup::Node node) {
  saveMemory(sa1.bwram, node["bwram"]);
  saveMemory(sa1.iram, node["iram"]);
}

void Cartridge::loadSuperFX(Markup::Node node) {
  has.SuperFX = true;
  loadMemory(superfx.rom, node["rom"], Required);
  loadMemory(superfx.ram, node["ram"], Optional);
  loadMaps(node, {&SuperFX::readIO, &superfx}, {&SuperFX::writeIO, &superfx});
  // The bus gets cpuROM and cpuRAM, not the memories filled above, so accesses over these maps go
  // through those two objects. A map without a size takes theirs.
  loadMaps(node["rom"], superfx.cpuROM, bindMember<&SuperFX::CPUROM::page>(&superfx.cpuROM));
  loadMaps(node["ram"], superfx.cpuRAM);
}

void Cartridge::saveSuperFX(Markup::Node node) { saveMemory(superfx.ram, node["ram"]); }

void Cartridge::loadSPC7110(Markup::Node node) {
  has.SPC7110 = true;
  loadMemory(spc7110.prom, node["prom"], Required);
  // An image that ends with its program ROM is imported without a file for the data ROM.
  bool noData = node["drom/size"] && !node["drom/size"].natural();
  // Only a size that is present and 0 makes the file optional; with no size node at all it is
  // still required. Optional also leaves the memory without write protection, which matters little
  // when it has no bytes.
  loadMemory(spc7110.drom, node["drom"], noData ? Optional : Required);
  loadMemory(spc7110.ram, node["ram"], Optional);

  // Maps with the text "mcu" go to the mcurom handlers, the others to the chip's read and write.
  loadRootMaps(node, {&SPC7110::read, &spc7110}, {&SPC7110::write, &spc7110},
               bindMember<&SPC7110::mcuromRead>(&spc7110), bindMember<&SPC7110::mcuromWrite>(&spc7110));
  loadMaps(node["ram"], {&SPC7110::mcuramRead, &spc7110}, {&SPC7110::mcuramWrite, &spc7110});
}

void Cartridge::saveSPC7110(Markup::Node node) { saveMemory(spc7110.ram, node["ram"]); }

void Cartridge::loadSDD1(Markup::Node node) {
  has.SDD1 = true;
  loadMemory(sdd1.rom, node["rom"], Required);
  loadMemory(sdd1.ram, node["ram"], Optional);

  loadMaps(node, {&SDD1::read, &sdd1}, {&SDD1::write, &sdd1});
  // ROM and RAM are bound to handlers of the chip, not to their bytes as loadROM() does, so each
  // of these maps has to state its own size.
  loadMaps(node["rom"], bindMember<&SDD1::mcuromRead>(&sdd1), bindMember<&SDD1::mcuromWrite>(&sdd1));
  loadMaps(node["ram"], {&SDD1::mcuramRead, &sdd1}, {&SDD1::mcuramWrite, &sdd1});
}

void Cartridge::saveSDD1(Markup::Node node) { saveMemory(sdd1.ram, node["ram"]); }

void Cartridge::loadOBC1(Markup::Node node) {
  has.OBC1 = true;
  loadMemory(obc1.ram, node["ram"], Optional);
  loadMaps(node, {&OBC1::read, &obc1}, {&OBC1::write, &obc1});
}

void Cartridge::saveOBC1(Markup::Node node) { saveMemory(obc1.ram, node["ram"]); }

void Cartridge::loadMSU1(Markup::Node node) {
  has.MSU1 = true;
  // The chip is given the node itself. No memory is filled here, and saveCartridge() has no step
  // for it.
  msu1.load(node);
  loadMaps(node, {&MSU1::readIO, &msu1}, {&MSU1::writeIO, &msu1});
}

}  // namespace SuperFamicom
