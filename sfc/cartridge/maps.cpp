// From a manifest's "map" nodes to the bus.
#include "sfc/cartridge/cartridge.hpp"

namespace SuperFamicom {

void Cartridge::loadMap(Markup::Node map, Memory& memory) {
  if (!uint(map["size"].natural()) && !memory.size()) return;
  loadMap(map, {&Memory::read, &memory}, {&Memory::write, &memory}, memory.size());
}

void Cartridge::loadMap(Markup::Node map, const Bus::Reader& reader, const Bus::Writer& writer,
                        uint defaultSize) {
  if (failed) return;
  uint size = map["size"].natural();
  uint base = map["base"].natural();
  uint mask = map["mask"].natural();
  if (!bus.map(reader, writer, map["address"].text(), size ? size : defaultSize, base, mask)) failed = true;
}

void Cartridge::loadMaps(Markup::Node parent, Memory& memory) {
  for (auto& map : parent.find("map")) loadMap(map, memory);
}

void Cartridge::loadMaps(Markup::Node parent, const Bus::Reader& reader, const Bus::Writer& writer) {
  for (auto& map : parent.find("map")) loadMap(map, reader, writer);
}

void Cartridge::loadRootMaps(Markup::Node chip, const Bus::Reader& reader, const Bus::Writer& writer,
                             const Bus::Reader& mcuReader, const Bus::Writer& mcuWriter) {
  for (auto& map : chip.find("map")) {
    bool mcu = map.text() == "mcu";
    loadMap(map, mcu ? mcuReader : reader, mcu ? mcuWriter : writer);
  }
}

}  // namespace SuperFamicom
