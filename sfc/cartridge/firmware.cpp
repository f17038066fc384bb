// The loaders and savers of the chips that keep firmware or a clock in arrays of their own. Those have fixed
// sizes, so only the names of their files are taken from the manifest.
#include <algorithm>

#include "sfc/cartridge/cartridge.hpp"
#include "sfc/coprocessor/armdsp/armdsp.hpp"
#include "sfc/coprocessor/epsonrtc/epsonrtc.hpp"
#include "sfc/coprocessor/hitachidsp/hitachidsp.hpp"
#include "sfc/coprocessor/necdsp/necdsp.hpp"
#include "sfc/coprocessor/sharprtc/sharprtc.hpp"
#include "sfc/memory/words.hpp"

namespace SuperFamicom {

namespace {

// Like the manifest, these files lie under the path id that the platform was asked for, whatever it answered.
constexpr uint Folder = ID::SuperFamicom;

// Real boards run at 8 to 20 MHz. Far below these bounds, the Cx4's longest DMA would overflow its
// clock; far above them, a frame would take minutes.
constexpr uint32 SlowestDSP = 250'000, FastestDSP = 100'000'000;

uint dspFrequency(Markup::Node node, uint usual) {
  uint32 frequency = node["frequency"].natural();
  return frequency ? std::clamp(frequency, SlowestDSP, FastestDSP) : usual;
}

}  // namespace

// Fills the first `count` words of a memory from a file, and clears whatever that leaves.
template <typename Word, size_t Size>
void Cartridge::loadWords(std::array<Word, Size>& memory, uint count, Markup::Node node, Need need) {
  memory = {};
  auto file = open(node["name"].text(), need, Folder);
  if (!file) return;
  for (Word& word : std::span(memory).first(count)) {
    for (uint index = 0; index < BytesPerWord<Word>; index++) setByte(word, index, file->read());
  }
}

void Cartridge::loadARMDSP(Markup::Node node) {
  has.ARMDSP = true;
  loadBytes(armdsp.programROM, node["prom"], Required, Folder);
  loadBytes(armdsp.dataROM, node["drom"], Required, Folder);
  loadBytes(armdsp.programRAM, node["ram"], Optional, Folder);
  loadMaps(node, {&ArmDSP::read, &armdsp}, {&ArmDSP::write, &armdsp});
}

// Manifests give this work RAM the same file as the battery RAM, which holds the player's progress.
void Cartridge::saveARMDSP(Markup::Node node) {
  if (!batteryFile(node["ram/name"].text())) saveBytes(armdsp.programRAM, node["ram"], Folder);
}

void Cartridge::loadHitachiDSP(Markup::Node node) {
  has.HitachiDSP = true;
  hitachidsp.Frequency = dspFrequency(node, 20'000'000);
  loadMemory(hitachidsp.rom, node["rom"], Required);
  loadMemory(hitachidsp.ram, node["ram"], Optional);
  loadWords(hitachidsp.dataROM, hitachidsp.dataROM.size(), node["drom"], Required);
  loadWords(hitachidsp.dataRAM, hitachidsp.dataRAM.size(), node["dram"], Optional);
  loadMaps(node, {&HitachiDSP::dspRead, &hitachidsp}, {&HitachiDSP::dspWrite, &hitachidsp});
  loadMaps(node["rom"], {&HitachiDSP::romRead, &hitachidsp}, {&HitachiDSP::romWrite, &hitachidsp});
  loadMaps(node["ram"], {&HitachiDSP::ramRead, &hitachidsp}, {&HitachiDSP::ramWrite, &hitachidsp});
  loadMaps(node["dram"], {&HitachiDSP::dramRead, &hitachidsp}, {&HitachiDSP::dramWrite, &hitachidsp});
}

void Cartridge::saveHitachiDSP(Markup::Node node) {
  saveMemory(hitachidsp.ram, node["ram"]);
  saveBytes(hitachidsp.dataRAM, node["dram"], Folder);
}

void Cartridge::loadNECDSP(Markup::Node node) {
  has.NECDSP = true;
  necdsp.Frequency = dspFrequency(node, 8'000'000);
  bool larger = node["model"].text() == "uPD96050";
  necdsp.revision = larger ? NECDSP::Revision::uPD96050 : NECDSP::Revision::uPD7725;
  loadWords(necdsp.programROM, necdsp.programWords(), node["prom"], Required);
  loadWords(necdsp.dataROM, necdsp.dataROMWords(), node["drom"], Required);
  loadWords(necdsp.dataRAM, necdsp.dataRAMWords(), node["dram"], Optional);
  loadMaps(node, {&NECDSP::read, &necdsp}, {&NECDSP::write, &necdsp});
  loadMaps(node["dram"], {&NECDSP::readRAM, &necdsp}, {&NECDSP::writeRAM, &necdsp});
}

// On the ST010 and ST011 this is the battery RAM, so it replaces a board RAM saved under the same name.
void Cartridge::saveNECDSP(Markup::Node node) {
  vector<uint8> image;
  appendWords(image, std::span(necdsp.dataRAM).first(necdsp.dataRAMWords()));
  saveBytes(image, node["dram"], Folder);
}

// A file that is cut short holds no time.
void Cartridge::loadClock(auto& clock, Markup::Node node) {
  clock.initialize();
  ClockImage image;
  auto file = open(node["name"].text(), Optional, Folder);
  if (!file || file->size() < image.bytes.size()) return;
  file->read(image.bytes.data(), image.bytes.size());
  clock.load(image);
}

void Cartridge::saveClock(const auto& clock, Markup::Node node) {
  ClockImage image;
  clock.save(image);
  saveBytes(image.bytes, node, Folder);
}

void Cartridge::loadEpsonRTC(Markup::Node node) {
  has.EpsonRTC = true;
  loadClock(epsonrtc, node["ram"]);
  loadMaps(node, {&EpsonRTC::read, &epsonrtc}, {&EpsonRTC::write, &epsonrtc});
}

void Cartridge::saveEpsonRTC(Markup::Node node) { saveClock(epsonrtc, node["ram"]); }

void Cartridge::loadSharpRTC(Markup::Node node) {
  has.SharpRTC = true;
  loadClock(sharprtc, node["ram"]);
  loadMaps(node, {&SharpRTC::read, &sharprtc}, {&SharpRTC::write, &sharprtc});
}

void Cartridge::saveSharpRTC(Markup::Node node) { saveClock(sharprtc, node["ram"]); }

}  // namespace SuperFamicom
