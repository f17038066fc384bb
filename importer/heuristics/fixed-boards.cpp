/*
 * Describes boards by the size of the image and a RAM size from the caller, without reading a
 * header.
 */
#include "importer/heuristics/heuristics.hpp"
#include "kesl/hash/sha256.hpp"
#include "kesl/location.hpp"

namespace Importer {

FixedBoard::FixedBoard(const string& location, Image image, uint ramSize) {
  manifest.append("board\n");
  addProgram(image.size());
  addMemory("  ram name=save.ram", ramSize);
  addInformation({string("  title:  ", Location::prefix(location), "\n"),
                  string("  sha256: ", Hash::SHA256(image.data(), image.size()).digest(), "\n")});
}

// Program data fills whole 8 KiB banks, so a header shows as the remainder of the size.
Image PCEngineCartridge::withoutCopierHeader(Image image) {
  constexpr uint BankSize = 0x2000;
  return image.size() % BankSize == CopierHeaderSize ? image.subspan(CopierHeaderSize) : image;
}

}  // namespace Importer
