#include "importer/heuristics/heuristics.hpp"
#include "importer/heuristics/super-famicom.hpp"

namespace Importer {

namespace {

using namespace std::string_view_literals;

constexpr uint BankSize = 0x8000;

constexpr uint LoROMHeader = 0x007fc0;
constexpr uint HiROMHeader = 0x00ffc0;
constexpr uint ExHiROMHeader = 0x40ffc0;
constexpr uint HeaderSize = 0x40;  // with the vectors

// The company byte of a cartridge whose header extends over the 16 bytes before it.
constexpr uint ExtendedHeader = 0x33;

// How likely a program is to begin with an instruction.
int scoreFirstOpcode(uint8 opcode) {
  // sei, clc, sec, stz, jmp, jml
  if (oneOf(opcode, {0x78, 0x18, 0x38, 0x9c, 0x4c, 0x5c})) return 8;
  // rep, sep, the loads, jsr, jsl
  if (oneOf(opcode, {0xc2, 0xe2, 0xad, 0xae, 0xac, 0xaf, 0xa9, 0xa2, 0xa0, 0x20, 0x22})) return 4;
  // rti, rts, rtl, the comparisons
  if (oneOf(opcode, {0x40, 0x60, 0x6b, 0xcd, 0xec, 0xcc})) return -4;
  // brk, cop, stp, wdm, erased memory
  if (oneOf(opcode, {0x00, 0x02, 0xdb, 0x42, 0xff})) return -8;
  return 0;
}

uint decodeRamSize(uint8 code) { return code & 7 ? 1024 << (code & 7) : 0; }

}  // namespace

// One of the three places, which the image must hold in full, read as a header.
struct SuperFamicomCartridge::Header {
  uint8 at(int offset) const { return image[address + offset]; }
  uint16 wordAt(int offset) const { return readLittle(&image[address + offset], 2); }

  uint8 expansionRamCode() const { return at(-0x03); }
  bool titleBegins(std::string_view text) const { return holds(image, address, text); }
  uint8 mapMode() const { return at(0x15); }
  uint8 cartridgeType() const { return at(0x16); }
  uint8 romSizeCode() const { return at(0x17); }
  uint8 ramSizeCode() const { return at(0x18); }
  uint8 destination() const { return at(0x19); }
  uint8 company() const { return at(0x1a); }
  uint16 complement() const { return wordAt(0x1c); }
  uint16 checksum() const { return wordAt(0x1e); }
  uint16 resetVector() const { return wordAt(0x3c); }

  bool claimsHiROM() const { return bit(mapMode(), 0); }

  // Bit 4 of the map mode is only the ROM's speed.
  bool modeFitsPlace() const {
    uint mode = mapMode() & ~0x10;
    if (address == LoROMHeader) return mode == 0x20 || mode == 0x22;
    return mode == (address == HiROMHeader ? 0x21 : 0x25);
  }

  // A memory pack's header has a shorter title, and other fields behind it.
  bool isMemoryPack() const {
    return oneOf(at(0x13), {0x00, 0xff}) && at(0x14) == 0x00 &&
           oneOf(mapMode(), {0x00, 0x80, 0x81, 0x84, 0x9c, 0xbc, 0xfc}) &&
           oneOf(company(), {ExtendedHeader, 0xff});
  }

  // The game code of a cartridge with a slot for a memory pack has the form Z..J.
  bool hasBSXSlot() const {
    uint8 second = at(-0x0d);
    bool alphanumeric = (second >= 'A' && second <= 'Z') || (second >= '0' && second <= '9');
    bool extended = company() == ExtendedHeader || (at(-0x0a) == 0 && at(-0x04) == 0);
    return at(-0x0e) == 'Z' && at(-0x0b) == 'J' && alphanumeric && extended;
  }

  // The competition cartridges have no proper header, and are known by what happens to lie in its place.
  // Their images may have the DSP1's 8 KiB at the end.
  bool hasFingerprint(uint size, uint16 sum, uint16 inverse, std::string_view title) const {
    return (image.size() & ~size_t(0x2000)) == size && checksum() == sum && complement() == inverse &&
           titleBegins(title);
  }

  Image image;
  uint address;
};

// A ROM is a whole number of banks, so a copier header shows in the image's size. Appended firmware hides it,
// but then what follows the header must be a cartridge with just that firmware.
Image SuperFamicomCartridge::withoutCopierHeader(Image image) {
  if (image.size() < CopierHeaderSize) return image;
  Image rest = image.subspan(CopierHeaderSize);
  return rest.size() % BankSize == 0 || SuperFamicomCartridge(rest).firmwareAppended ? rest : image;
}

uint SuperFamicomCartridge::scoreHeader(Image image, uint address) {
  if (address + HeaderSize > image.size()) return 0;
  Header header = {image, address};
  if (header.resetVector() < 0x8000) return 0;

  int score = scoreFirstOpcode(image[address / BankSize * BankSize + header.resetVector() % BankSize]);
  if (header.checksum() && header.complement() && header.checksum() + header.complement() == 0xffff)
    score += 4;
  if (header.modeFitsPlace()) score += 2;
  if (header.company() == ExtendedHeader) score += 2;
  if (header.cartridgeType() < 0x08) score++;
  if (header.romSizeCode() < 0x10) score++;
  if (header.ramSizeCode() < 0x08) score++;
  if (header.destination() < 14) score++;
  return std::max(score, 0);
}

SuperFamicomCartridge::Header SuperFamicomCartridge::findHeader(Image image) {
  uint low = scoreHeader(image, LoROMHeader);
  uint high = scoreHeader(image, HiROMHeader);
  uint extended = scoreHeader(image, ExHiROMHeader);
  // An extended ROM tends to have a copy of its header in one of the other places.
  if (extended) extended += 4;

  if (low >= high && low >= extended) return {image, LoROMHeader};
  return {image, high >= extended ? HiROMHeader : ExHiROMHeader};
}

void SuperFamicomCartridge::readHeader(Image image) {
  using enum BoardType;
  if (image.size() < BankSize) return;
  Header header = findHeader(image);

  boardType = specialBoard(image, header);
  bool ordinary = boardType == Unrecognized;
  hasBSXSlot = boardType == BSXBase || (ordinary && header.hasBSXSlot());
  if (ordinary) readChips(header);
  findFirmware(image.size());
  romSize = image.size() - firmwareAppended;
  if (ordinary) boardType = ordinaryBoard(header);

  ramSize = header.romSizeCode() ? decodeRamSize(header.ramSizeCode()) : 0;
  if (hasSuperFX) ramSize = decodeRamSize(header.expansionRamCode());

  if (hasDSP1) {
    auto bySize = romSize <= 0x100000 ? DSP1MapType::SmallLoROM : DSP1MapType::LargeLoROM;
    dsp1MapType = header.claimsHiROM() ? DSP1MapType::HiROM : bySize;
  }

  // The Satellaview and the Sufami Turbo were sold only in Japan.
  bool japanese =
      hasBSXSlot || boardType == BSMemoryPack || boardType == SufamiTurboBase || boardType == SufamiTurboGame;
  uint destination = header.destination() & 0x7f;
  if (destination >= 2 && destination <= 12 && !japanese) region = Region::PAL;
}

// The boards that are known by a signature and not by the header's fields.
SuperFamicomCartridge::BoardType SuperFamicomCartridge::specialBoard(Image image, const Header& header) {
  using enum BoardType;
  constexpr auto CC92Title =
      "\x00\x08\x22\x02\x1c\x00\x10\x00\x08\x65\x80\x84\x20\x00\x22\x25\x00\x83\x0c\x80\x10"sv;
  constexpr auto PF94Title =
      "\xc9\x80\x80\x44\x15\x00\x62\x09\x29\xa0\x52\x70\x50\x12\x05\x35\x31\x63\xc0\x22\x01"sv;

  if (GameBoyCartridge::hasLogo(image, 8)) return GameBoyImage;
  if (header.isMemoryPack()) return BSMemoryPack;
  if (holds(image, 0, SufamiTurboCartridge::Magic)) {
    return holds(image, 16, "SFC-ADX BACKUP") ? SufamiTurboBase : SufamiTurboGame;
  }
  if (header.titleBegins("Super GAMEBOY2")) return SuperGameBoy2;
  if (header.titleBegins("Super GAMEBOY")) return SuperGameBoy1;
  if (header.hasFingerprint(0x1c0000, 0x2d02, 0x0100, CC92Title)) return EventCC92;
  if (header.hasFingerprint(0x240000, 0xf8c0, 0x2011, PF94Title)) return EventPF94;
  if (header.hasFingerprint(0x240000, 0x0000, 0xffff, "PREHISTORIK MAN      ")) return EventPF94;
  if (header.hasBSXSlot() && header.titleBegins("Satellaview BS-X     ")) return BSXBase;
  return Unrecognized;
}

void SuperFamicomCartridge::readChips(const Header& header) {
  // clang-format off
  switch (header.mapMode() << 8 | header.cartridgeType()) {
  case 0x20'03: case 0x21'03: case 0x31'03: case 0x31'05: hasDSP1 = true; break;
  case 0x20'05:                                           hasDSP2 = true; break;
  case 0x20'13: case 0x20'14: case 0x20'15: case 0x20'1a: hasSuperFX = true; break;
  case 0x20'f3:                                           hasCx4 = true; break;
  case 0x23'32: case 0x23'34: case 0x23'35:               hasSA1 = true; break;
  case 0x30'03:                                           hasDSP4 = true; break;
  case 0x30'25:                                           hasOBC1 = true; break;
  case 0x30'f5:                                           hasST018 = true; break;
  case 0x32'43: case 0x32'45:                             hasSDD1 = true; break;
  case 0x35'55:                                           hasSharpRTC = true; break;
  case 0x3a'f5:                                           hasSPC7110 = true; break;
  case 0x3a'f9:                                           hasSPC7110 = hasEpsonRTC = true; break;
  // Two chips share each of these codes, and only the publisher or the ROM's size tells them apart.
  case 0x30'05: (header.company() == 0xb2 ? hasDSP3 : hasDSP1) = true; break;
  case 0x30'f6: (header.romSizeCode() >= 10 ? hasST010 : hasST011) = true; break;
  }
  // clang-format on
}

// Firmware is taken to be there when the image exceeds a round size by exactly as much.
void SuperFamicomCartridge::findFirmware(uint size) {
  // clang-format off
  const struct { bool needed; const char* name; uint size, round; } firmwares[] = {
      {hasDSP1 || isEvent(),                  "DSP1",   0x2000, BankSize},
      {hasDSP2,                               "DSP2",   0x2000, BankSize},
      {hasDSP3,                               "DSP3",   0x2000, BankSize},
      {hasDSP4,                               "DSP4",   0x2000, BankSize},
      {hasST010,                              "ST010",  0xd000,  0x10000},
      {hasST011,                              "ST011",  0xd000,  0x10000},
      {hasST018,                              "ST018", 0x28000,  0x40000},
      {hasCx4,                                "CX4",     0xc00, BankSize},
      {boardType == BoardType::SuperGameBoy1, "SGB1",    0x100, BankSize},
      {boardType == BoardType::SuperGameBoy2, "SGB2",    0x100, BankSize},
  };
  // clang-format on
  for (const auto& firmware : firmwares) {
    if (!firmware.needed) continue;
    if (size % firmware.round == firmware.size) {
      firmwareAppended = firmware.size;
    } else {
      firmwareName = firmware.name;
    }
  }
}

SuperFamicomCartridge::BoardType SuperFamicomCartridge::ordinaryBoard(const Header& header) const {
  using enum BoardType;
  if (hasSuperFX) return SuperFXROM;
  if (hasSA1) return SA1ROM;
  if (hasSPC7110 && romSize < SPC7110ProgramSize) return Unrecognized;
  if (hasBSXSlot) return header.address == LoROMHeader ? LoROMBSXSlot : HiROMBSXSlot;
  if (header.address == LoROMHeader) return romSize >= 0x401000 || header.mapMode() == 0x32 ? ExLoROM : LoROM;
  return header.address == HiROMHeader ? HiROM : ExHiROM;
}

}  // namespace Importer
