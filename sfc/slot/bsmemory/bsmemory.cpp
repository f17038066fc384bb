#include "sfc/slot/bsmemory/bsmemory.hpp"

#include <utility>

namespace SuperFamicom {

BSMemory bsmemory;

namespace {

constexpr uint BlankSize = 1 << 20;
constexpr uint8 Ready = 0x80;

constexpr uint IdentificationAddress = 0xff00;
constexpr uint8 Identification[20] = {0x4d, 0x00, 0x50, 0x00, 0x00, 0x00, 0x2a, 0x00};

}  // namespace

void BSMemory::load() {
  if (!memory.size()) memory.allocate(BlankSize);
}

void BSMemory::power() {
  history = previous = latest = 0;
  statusMode = idMode = programming = false;
  memory.writeProtect(true);
}

// A mask ROM never changes, and its state is that of power-on.
void BSMemory::serializeAppendix(serializer& s) {
  if (!readOnly) s(memory);
  s(history, previous, latest, statusMode, idMode, programming);
  if (s.loading()) memory.writeProtect(!programming);
}

// A mask ROM takes no commands, so it is never in either mode.
uint8 BSMemory::read(uint24 address, uint8 data) {
  if (statusMode && (address == 0x0002 || address == 0x5555)) return Ready;
  if (uint index = address - IdentificationAddress; idMode && index < std::size(Identification)) {
    return Identification[index];
  }
  return memory.readMirrored(address, data);
}

void BSMemory::write(uint24 address, uint8 data) {
  if (readOnly) return;
  if (address > 0xffff) return memory.writeMirrored(address, data);

  // Where commands are taken, a byte is data only when it comes twice in a row.
  previous = std::exchange(latest, data);
  if (programming && data == previous) return memory.writeMirrored(address, data);
  if (address == 0x0000 || address == 0x2aaa || address == 0x5555) command(address, data);
}

void BSMemory::command(uint16 address, uint8 data) {
  history = history << 8 | data;
  if (address == 0x0000 && uint16(history) == 0x38d0) statusMode = idMode = true;
  if (address != 0x5555) return;

  switch (uint24(history)) {
  case 0xaa5570: programming = false; break;
  case 0xaa55a0:
    previous = latest = 0;
    statusMode = programming = true;
    break;
  case 0xaa55f0: statusMode = idMode = programming = false; break;
  }
  memory.writeProtect(!programming);
}

}  // namespace SuperFamicom
