// Between memories and their files.
#include <algorithm>
#include <array>

#include "emulator/manifest.hpp"
#include "emulator/platform.hpp"
#include "kesl/location.hpp"
#include "kesl/tml.hpp"
#include "sfc/cartridge/cartridge.hpp"

namespace SuperFamicom {

// A name that is not confined never reaches the platform and is treated like a missing file.
// Callers have to test the result, as it may be null for either need.
Cartridge::File Cartridge::open(const string& name, Need need, maybe<uint> pathID) {
  File file;
  if (Location::confined(name)) {
    file = Emulator::platform->open(pathID.valueOr(information.pathID), name, vfs::file::mode::read, need);
  }
  if (!file && need == Required) failed = true;
  return file;
}

// What is required is ROM, and no program can write to it.
void Cartridge::loadMemory(MappedRAM& memory, Markup::Node node, Need need, maybe<uint> pathID) {
  // Held in 128 bits so that the limit is tested before the value is narrowed: cut to 64 bits,
  // 2^64 + 16 would pass as 16.
  uint128 size = toNatural(node["size"].text());
  if (size > Emulator::Manifest::LargestMemory) {
    failed = true;
    return memory.reset();
  }
  memory.allocate(size);
  loadBytes({memory.data(), memory.size()}, node, need, pathID);
  // Set in both cases, so a memory that was protected for an earlier game becomes writable again
  // when it is loaded as Optional.
  memory.writeProtect(need == Required);
}

void Cartridge::saveMemory(MappedRAM& memory, Markup::Node node, maybe<uint> pathID) {
  // A memory without bytes does not even open its file, so a save already there is left alone.
  if (memory.size()) saveBytes(memory.bytes(), node, pathID);
}

void Cartridge::loadBytes(std::span<uint8> bytes, Markup::Node node, Need need, maybe<uint> pathID) {
  if (auto file = open(node["name"].text(), need, pathID)) file->read(bytes.data(), bytes.size());
}

void Cartridge::saveBytes(std::span<const uint8> bytes, Markup::Node node, maybe<uint> pathID) {
  if (auto file = openSave(node, pathID)) file->write(bytes.data(), bytes.size());
}

// The file behind a memory node, for writing; none if the memory has no battery.
Cartridge::File Cartridge::openSave(Markup::Node node, maybe<uint> pathID) {
  string name = node["name"].text();
  if (node["volatile"] || !Location::confined(name) || readOnlyFile(name)) return {};
  return Emulator::platform->open(pathID.valueOr(information.pathID), name, vfs::file::mode::write, Optional);
}

// Checks all three texts whichever medium is being saved, so a name protected in one manifest is
// refused for the others too.
bool Cartridge::readOnlyFile(const string& name) const {
  auto& texts = information.manifest;
  return std::ranges::any_of(std::array{texts.cartridge, texts.sufamiTurboA, texts.sufamiTurboB},
                             [&](auto& text) { return Emulator::Manifest::protects(text, name); });
}

// Whether the board's own RAM is saved under this name.
bool Cartridge::batteryFile(const string& name) const {
  using Emulator::Manifest::plainName;
  auto node = TML::unserialize(information.manifest.cartridge)["board/ram"];
  // Both names pass through plainName() first, so that two spellings it makes equal count as the
  // same file.
  return ram.size() && !node["volatile"] && plainName(node["name"].text()) == plainName(name);
}

}  // namespace SuperFamicom
