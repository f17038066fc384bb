// The OAM DMA: 160 bytes from a page of the external or the video bus into object memory, one a machine
// cycle, after one cycle in which it starts. The processor's access in a cycle sees it after that cycle's
// byte has moved.
#include <algorithm>

#include "gb/cpu/cpu.hpp"
#include "gb/ppu/ppu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

uint PPU::clocksPerDMACycle() const { return cpu.status.speedDouble ? 2 : 4; }

// A transfer that is restarted while it moves bytes goes on with its next byte in the cycle in which the new
// one starts, and holds its bus for that cycle.
void PPU::startDMA(uint8 bank) {
  uint cycle = status.dmaClock / clocksPerDMACycle();
  status.dmaHold = status.dmaActive && cycle >= 1 && cycle <= OAMSize;
  if (status.dmaHold) status.dmaHoldSource = status.dmaBank << 8 | (cycle - 1);
  status.dmaActive = true;
  status.dmaClock = 0;
  status.dmaBank = bank;
}

// A byte at the first clock of each cycle: the held one in the cycle to start, then the 160, and in the cycle
// after them the bus is let go.
// Nothing sees object memory between two turns of the processor, and nothing changes what the DMA reads: the
// processor catches the picture unit up before it reads object memory or the DMA's bus and before each of its
// writes, and a DMA from the registers, whose bytes change by themselves, has an event at each of its cycles.
// So the bytes of a span move together, each read with the DMA's clock standing where it would at its cycle.
void PPU::runDMA(uint clocks) {
  if (!status.dmaActive || !clocks) return;
  uint perCycle = clocksPerDMACycle(), end = status.dmaClock + clocks;
  uint first = (status.dmaClock + perCycle - 1) / perCycle, last = (end - 1) / perCycle;
  auto moveAt = [&](uint cycle, uint16 source) {
    status.dmaClock = cycle * perCycle + 1;
    moveDMA(source);
  };
  if (first == 0 && status.dmaHold) moveAt(0, status.dmaHoldSource);
  if (last >= 1) status.dmaHold = false;
  for (uint cycle = std::max(first, 1u); cycle <= std::min(last, OAMSize); cycle++)
    moveAt(cycle, status.dmaBank << 8 | (cycle - 1));
  if (last <= OAMSize) {
    status.dmaClock = end;
    return;
  }
  status.dmaActive = false;
  status.dmaClock = (OAMSize + 1) * perCycle + 1;
}

void PPU::moveDMA(uint16 source) { oam[byte(source, 0)] = bus.read(dmaAddress(source)); }

// Work RAM sees only the low 13 address lines, and on the monochrome models answers the DMA all the way up to
// FFFF: object memory, the registers and high RAM are not on its buses.
uint16 PPU::dmaAddress(uint16 source) const {
  if (system.isGameBoyColor() || source < 0xe000) return source;
  return 0xc000 | (source & 0x1fff);
}

bool PPU::dmaReadsRegisters() const {
  if (!status.dmaActive || !system.isGameBoyColor()) return false;
  return status.dmaBank == 0xff || (status.dmaHold && status.dmaHoldSource >> 8 == 0xff);
}

// The source of the byte moved in the machine cycle that has just ended, if one was.
std::optional<uint16> PPU::dmaSource() const {
  if (!status.dmaActive) return {};
  uint cycle = status.dmaClock / clocksPerDMACycle();
  if (cycle <= 1) return status.dmaHold ? std::optional(status.dmaHoldSource) : std::nullopt;
  return status.dmaBank << 8 | (cycle - 2);
}

std::optional<uint8> PPU::dmaConflict(uint16 address) const {
  if (system.isGameBoyColor()) return {};
  std::optional<uint16> source = dmaSource();
  if (!source || Bus::segment(address) != Bus::segment(dmaAddress(*source))) return {};
  return oam[byte(*source, 0)];
}

}  // namespace GameBoy
