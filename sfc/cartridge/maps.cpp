// From a manifest's "map" nodes to the bus.
#include "sfc/cartridge/cartridge.hpp"

namespace SuperFamicom {

namespace {

struct Map {
  Map(Markup::Node node, uint defaultSize)
      : address(node["address"].text()),
        size(node["size"].natural()),
        base(node["base"].natural()),
        mask(node["mask"].natural()) {
    // A missing or zero size means the whole memory: with 8192 bytes it becomes 8192.
    if (!size) size = defaultSize;
  }

  string address;
  uint size, base, mask;
};

}  // namespace

void Cartridge::loadMap(Markup::Node node, Memory& memory, const Bus::Pager& pager) {
  Map map{node, memory.size()};
  // The test of failed matters because the next statement assigns to it: without the test, a good
  // map would erase the failure of an earlier one. A map of an empty memory that states no size is
  // skipped and is no error.
  if (failed || !map.size) return;
  failed = !bus.map(bindMember<&Memory::read>(&memory), bindMember<&Memory::write>(&memory), map.address,
                    map.size, map.base, map.mask, pager);
}

void Cartridge::loadMap(Markup::Node node, const Bus::Reader& reader, const Bus::Writer& writer,
                        const Bus::Pager& pager) {
  Map map{node, 0};
  // There is no memory to take a size from, so a size of 0 is passed on to the bus, not skipped as
  // above.
  if (!failed) failed = !bus.map(reader, writer, map.address, map.size, map.base, map.mask, pager);
}

void Cartridge::loadPlainMaps(Markup::Node parent, MappedRAM& memory) {
  for (auto& node : parent.find("map")) {
    Map map{node, memory.size()};
    if (failed || !map.size) continue;
    // Hands over the bytes themselves along with whether they may be written, so loadMemory() must
    // have set the protection by now.
    failed =
        !bus.mapMemory(memory.bytes(), !memory.writeProtect(), map.address, map.size, map.base, map.mask);
  }
}

void Cartridge::loadMaps(Markup::Node parent, Memory& memory, const Bus::Pager& pager) {
  for (auto& map : parent.find("map")) loadMap(map, memory, pager);
}

void Cartridge::loadMaps(Markup::Node parent, const Bus::Reader& reader, const Bus::Writer& writer,
                         const Bus::Pager& pager) {
  for (auto& map : parent.find("map")) loadMap(map, reader, writer, pager);
}

void Cartridge::loadRootMaps(Markup::Node chip, const Bus::Reader& reader, const Bus::Writer& writer,
                             const Bus::Reader& mcuReader, const Bus::Writer& mcuWriter) {
  for (auto& map : chip.find("map")) {
    // Decided per map, so one chip can mix both pairs.
    bool mcu = map.text() == "mcu";
    loadMap(map, mcu ? mcuReader : reader, mcu ? mcuWriter : writer);
  }
}

}  // namespace SuperFamicom
