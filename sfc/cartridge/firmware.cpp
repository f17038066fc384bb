// The loaders and savers of the chips that keep firmware or a clock in arrays of their own. Those have fixed
// sizes, so only the names of their files are taken from the manifest.
#include "sfc/cartridge/cartridge.hpp"
#include "sfc/coprocessor/armdsp/armdsp.hpp"

namespace SuperFamicom {

void Cartridge::loadARMDSP(Markup::Node node) {
  has.ARMDSP = true;
  loadBytes(armdsp.programROM, node["prom"], Required);
  loadBytes(armdsp.dataROM, node["drom"], Required);
  loadBytes(armdsp.programRAM, node["ram"], Optional);
  loadMaps(node, {&ArmDSP::read, &armdsp}, {&ArmDSP::write, &armdsp});
}

// Manifests give this work RAM the same file as the battery RAM, which holds the player's progress.
void Cartridge::saveARMDSP(Markup::Node node) {
  if (!batteryFile(node["ram/name"].text())) saveBytes(armdsp.programRAM, node["ram"]);
}

// hitachidsp, necdsp

// epsonrtc, sharprtc

}  // namespace SuperFamicom
