/*
 * Builds a game from the files that its manifest names, puts it on the bus and writes its battery
 * memories back. Loading picks the bank controller first, because the controller decides whether
 * there is a clock to restore; saving parses the manifest again to find the names. Between the
 * two, accesses go to the controller, except where the boot ROM still hides the cartridge. Power
 * and save both need a loaded game, as they use the controller unchecked.
 */
#include "gb/cartridge/cartridge.hpp"

#include <algorithm>
#include <vector>

#include "emulator/host-clock.hpp"
#include "emulator/manifest.hpp"
#include "emulator/platform.hpp"
#include "gb/cartridge/mappers.hpp"
#include "gb/system/system.hpp"
#include "kesl/hash/sha256.hpp"
#include "kesl/location.hpp"
#include "kesl/tml.hpp"

namespace GameBoy {

Cartridge cartridge;

namespace {

constexpr uint SmallestROM = 0x4000;
// A clock file ends in the host's time at which it was written, in seconds since 1970 (UTC).
constexpr uint HostTimeSize = 8;
constexpr uint16 BootROMSwitch = 0xff50;

// Any other name, an empty one included, gets the MBC0, so the result is never null.
std::unique_ptr<Cartridge::Mapper> createMapper(const string& name) {
  if (name == "MBC1") return std::make_unique<Cartridge::MBC1>();
  if (name == "MBC1M") return std::make_unique<Cartridge::MBC1M>();
  if (name == "MBC2") return std::make_unique<Cartridge::MBC2>();
  if (name == "MBC3") return std::make_unique<Cartridge::MBC3>();
  if (name == "MBC5") return std::make_unique<Cartridge::MBC5>();
  if (name == "MBC6") return std::make_unique<Cartridge::MBC6>();
  if (name == "MBC7") return std::make_unique<Cartridge::MBC7>();
  if (name == "MMM01") return std::make_unique<Cartridge::MMM01>();
  if (name == "HuC1") return std::make_unique<Cartridge::HuC1>();
  if (name == "HuC3") return std::make_unique<Cartridge::HuC3>();
  if (name == "TAMA") return std::make_unique<Cartridge::TAMA>();
  return std::make_unique<Cartridge::MBC0>();
}

Emulator::Platform::Load requestMedium() {
  if (system.isGameBoyColor()) return Emulator::platform->load(ID::GameBoyColor, "Game Boy Color", "gbc");
  return Emulator::platform->load(system.isSuperGameBoy() ? ID::SuperGameBoy : ID::GameBoy, "Game Boy", "gb");
}

}  // namespace

shared_pointer<vfs::file> openFile(uint pathID, const string& name, bool required) {
  // An empty name stands for no file. The result is null for it and for a name that is not
  // confined, so callers test it before use.
  if (!name || !Location::confined(name)) return {};
  return Emulator::platform->open(pathID, name, vfs::file::mode::read, required);
}

bool Cartridge::load() {
  information = {};
  auto medium = requestMedium();
  if (!medium) return false;
  information.pathID = *medium.pathID;

  auto file = openFile(information.pathID, "manifest.tml", true);
  if (!file) return false;
  information.manifest = Emulator::Manifest::read(*file);
  auto document = TML::unserialize(information.manifest);
  auto board = document["board"];
  information.title = document["information/title"].text();

  mapper = createMapper(board["mapper"].text());
  accelerometer = bool(board["accelerometer"]);
  rumble = bool(board["rumble"]);
  // Only a size above the limit fails here. An image whose file cannot be opened keeps its fill of
  // 0xff.
  if (!loadImage(rom, board["rom"]) || !loadImage(ram, board["ram"]) || !loadImage(rtc, board["rtc"]))
    return false;
  loadClock(board["rtc"]);
  // The digest covers the whole image, so the fill behind a short file counts too.
  information.sha256 = Hash::SHA256(rom.data(), rom.size()).digest();
  return true;
}

bool Cartridge::loadImage(Memory& image, Markup::Node node) {
  bool isROM = &image == &rom;
  // The size stays 128 bits wide until it is checked, so that a huge number cannot be cut down to
  // a small one that passes. A ROM without a size gets 0x4000 bytes; RAM and clock images may be
  // empty.
  uint128 size = std::max<uint128>(toNatural(node["size"].text()), isROM ? SmallestROM : 0);
  if (size > Emulator::Manifest::LargestMemory) return false;
  image.allocate(size);
  // Whatever the file does not reach stays 0xff; a file longer than the image is read only up to
  // the image's end.
  std::fill_n(image.data(), image.size(), 0xff);
  auto file = openFile(information.pathID, node["name"].text(), isROM);
  if (file) file->read(image.data(), std::min<uint64>(image.size(), file->size()));
  return true;
}

// A file that is cut short, or of a size that this clock does not write, holds no time: the clock starts
// anew.
void Cartridge::loadClock(Markup::Node node) {
  uint size = mapper->clockSize();
  auto file = openFile(information.pathID, node["name"].text(), false);
  if (!size || !file || file->size() != size + HostTimeSize) return;
  std::vector<uint8> bytes(size + HostTimeSize);
  file->read(bytes.data(), bytes.size());
  // The registers come first and the host's time follows them, at index size. The controller gets
  // the seconds since that time, not the time itself.
  mapper->loadClock(bytes.data(), Emulator::secondsSince(readLittle(&bytes[size], HostTimeSize)));
}

void Cartridge::save() {
  auto board = TML::unserialize(information.manifest)["board"];
  saveFile(board["ram/name"].text(), ram.data(), ram.size());
  // An emulated clock and a plain clock image share the name in the rtc node, so only one of them
  // may be written.
  if (mapper->clockSize()) return saveClock(board["rtc"]);
  saveFile(board["rtc/name"].text(), rtc.data(), rtc.size());
}

void Cartridge::saveClock(Markup::Node node) {
  uint size = mapper->clockSize();
  std::vector<uint8> bytes(size + HostTimeSize);
  mapper->saveClock(bytes.data());
  writeLittle(&bytes[size], HostTimeSize, Emulator::hostTime());
  saveFile(node["name"].text(), bytes.data(), bytes.size());
}

// Only a memory with a battery has a name.
void Cartridge::saveFile(const string& name, const uint8* data, uint size) {
  if (!name || !size) return;
  // The name comes from the manifest, so it is checked again before a file is opened for writing.
  if (!Location::confined(name) || Emulator::Manifest::protects(information.manifest, name)) return;
  auto file = Emulator::platform->open(information.pathID, name, vfs::file::mode::write);
  if (file) file->write(data, size);
}

// A save has to come first, since it reads these memories. The controller and the manifest stay
// until the next load replaces them.
void Cartridge::unload() {
  rom.free();
  ram.free();
  rtc.free();
}

void Cartridge::power() {
  bus.map(*this, 0x0000, 0x7fff);
  bus.map(*this, 0xa000, 0xbfff);
  bus.map(*this, BootROMSwitch);
  // Each power-on hides the cartridge's start again, whatever the last run wrote to the switch.
  bootROMEnabled = true;
  mapper->power();
}

uint8 Cartridge::readIO(uint16 address) {
  if (address == BootROMSwitch) return 0xff;
  // The boot ROM image has no gap in it, so the upper part is moved down by 0x100: address 0x0200
  // reads byte 0x100, and 0x08ff reads byte 0x7ff. Addresses 0x0100 to 0x01ff fall through to the
  // cartridge.
  if (bootROMEnabled) {
    if (address < 0x0100) return system.bootROM[address];
    // The larger boot ROM leaves a gap through which it reads the cartridge's header.
    if (system.isGameBoyColor() && address >= 0x0200 && address < 0x0900)
      return system.bootROM[address - 0x100];
  }
  return mapper->read(address);
}

void Cartridge::writeIO(uint16 address, uint8 data) {
  // The boot ROM hides reads only; writes reach the controller even while it is enabled.
  if (address != BootROMSwitch) return mapper->write(address, data);
  // Any value disables it, and no later write brings it back.
  bootROMEnabled = false;
}

void Cartridge::serialize(serializer& s) {
  // The ROM stays out of the state, so the same game must be loaded before a state is restored.
  s.array(ram.data(), ram.size());
  s.array(rtc.data(), rtc.size());
  s(bootROMEnabled, *mapper);
}

}  // namespace GameBoy
