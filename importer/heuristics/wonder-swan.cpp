/*
 * Builds a manifest from the header at the image's end. The constructor decodes the header into
 * fields first, because the board and information text written after it is made from those fields.
 */
#include "importer/heuristics/heuristics.hpp"
#include "kesl/hash/sha256.hpp"
#include "kesl/location.hpp"

namespace Importer {

namespace {

// The header is the last 16 bytes of the ROM, where the processor starts.
enum HeaderField : uint { ColourFlag = 7, SaveCode = 11, Orientation = 12, Clock = 13, HeaderSize = 16 };

// Codes don't rank by size, so they need a table: 0x20 means 0x800 but 0x50 only 0x400.
struct SaveMemory {
  uint code;
  const char* type;
  uint size;
};

// clang-format off
constexpr SaveMemory SaveMemories[] = {
    {0x00, "",             0},
    {0x01, "sram",    0x2000},
    {0x02, "sram",    0x8000},
    {0x03, "sram",   0x20000},
    {0x04, "sram",   0x40000},
    {0x05, "sram",   0x80000},
    {0x10, "eeprom",    0x80},
    {0x20, "eeprom",   0x800},
    {0x50, "eeprom",   0x400},
};
// clang-format on

}  // namespace

WonderSwanCartridge::WonderSwanCartridge(const string& location, Image image) {
  // A smaller image is left undescribed: the constructor returns before it appends to the
  // manifest.
  if (image.size() < 0x10000) return;
  Image header = image.last(HeaderSize);
  const SaveMemory& save = rowFor(SaveMemories, &SaveMemory::code, header[SaveCode]);
  color = header[ColourFlag];
  saveType = save.type;
  saveSize = save.size;
  vertical = bit(header[Orientation], 0);
  hasRTC = bit(header[Clock], 0);

  // The leading spaces of the lines below nest them under this node, so the board's parts must
  // follow it directly.
  manifest.append("board\n");
  addProgram(image.size());
  addMemory({"  ram name=save.ram type=", saveType}, saveSize);
  if (hasRTC) manifest.append("  rtc name=rtc.ram size=16\n");
  addInformation({string("  title:       ", Location::prefix(location), "\n"),
                  string("  orientation: ", vertical ? "vertical" : "horizontal", "\n"),
                  string("  sha256:      ", Hash::SHA256(image.data(), image.size()).digest(), "\n")});
}

}  // namespace Importer
