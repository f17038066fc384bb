/*
 * Writes two small board manifests: one takes its ROM size from the image's length, the other
 * checks a signature and multiplies counts in the header by fixed units.
 */
#include "importer/heuristics/heuristics.hpp"

namespace Importer {

BSMemoryCartridge::BSMemoryCartridge(Image image) {
  manifest.append("board\n");
  addProgram(image.size(), "type=flash ");
}

SufamiTurboCartridge::SufamiTurboCartridge(Image image) {
  constexpr uint RomUnit = 0x20000, RamUnit = 0x800;
  if (image.size() < RomUnit || !holds(image, 0, Magic)) return;
  bool linksToSlotB = image[0x35];
  manifest.append("board", linksToSlotB ? " linkable" : "", "\n");
  // A count of 4 gives 4 * 0x20000 = 0x80000 bytes.
  addProgram(image[0x36] * RomUnit);
  addMemory("  ram name=save.ram", image[0x37] * RamUnit);
}

}  // namespace Importer
