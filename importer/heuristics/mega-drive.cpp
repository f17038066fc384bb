#include <bit>

#include "importer/heuristics/heuristics.hpp"
#include "kesl/location.hpp"

namespace Importer {

namespace {

enum HeaderField : uint {
  RamMagic = 0x1b0,
  RamStart = 0x1b4,
  RamEnd = 0x1b8,
  Regions = 0x1f0,
  HeaderEnd = 0x200
};

// Games name their regions by a word, by initials, or by one hexadecimal digit. Of several, Japan goes before
// America and America before Europe.
const char* preferredRegion(Image field) {
  string text;
  if (field[0]) text.append(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
  text.trimRight(" ");

  if (std::string_view(text.data()) == "EUROPE") return "pal";
  if (text.find("J")) return "ntsc-j";
  if (text.find("U")) return "ntsc-u";
  if (text.find("E")) return "pal";

  uint digit = text.size() == 1 ? toHex(text) : 0;
  if (bit(digit, 0)) return "ntsc-j";
  if (bit(digit, 2)) return "ntsc-u";
  if (bit(digit, 3)) return "pal";
  return "ntsc-j";
}

}  // namespace

MegaDriveCartridge::MegaDriveCartridge(const string& location, Image image) {
  if (image.size() < HeaderEnd) return;
  manifest.append("board region=", preferredRegion(image.first(HeaderEnd).subspan(Regions)), "\n");
  addProgram(image.size());
  if (holds(image, RamMagic, "RA")) addSaveRAM(image);
  addInformation({"  title: ", Location::prefix(location), "\n"});
}

// The parity of the two addresses tells which halves of the 16-bit bus the RAM is wired to.
void MegaDriveCartridge::addSaveRAM(Image image) {
  uint32 start = readBig(&image[RamStart], 4), end = readBig(&image[RamEnd], 4);
  bool high = !bit(start, 0), low = bit(end, 0);
  uint32 size = high && low ? end - start + 1 : end / 2 - start / 2 + 1;
  if (!size || !(high || low)) return;

  const char* mode = high && low ? "word" : high ? "hi" : "lo";
  size = std::bit_ceil(std::min<uint32>(size, 0x20000));
  manifest.append("  ram name=save.ram size=0x", hex(size), " offset=0x", hex(start), " mode=", mode, "\n");
}

}  // namespace Importer
