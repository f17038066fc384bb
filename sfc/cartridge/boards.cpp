// The loaders and savers of the chips whose memories are all plain ROM and RAM.
#include "sfc/cartridge/cartridge.hpp"
#include "sfc/coprocessor/msu1/msu1.hpp"

namespace SuperFamicom {

void Cartridge::loadROM(Markup::Node node) {
  loadMemory(rom, node, Required);
  loadMaps(node, rom);
}

void Cartridge::loadRAM(Markup::Node node) {
  loadMemory(ram, node, Optional);
  loadMaps(node, ram);
}

void Cartridge::saveRAM(Markup::Node node) { saveMemory(ram, node); }

// icd2

// mcc, nss, event

// sa1

// superfx

// spc7110, sdd1

// obc1

void Cartridge::loadMSU1(Markup::Node node) {
  has.MSU1 = true;
  loadMaps(node, {&MSU1::readIO, &msu1}, {&MSU1::writeIO, &msu1});
}

}  // namespace SuperFamicom
