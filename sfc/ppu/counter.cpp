#include "sfc/ppu/counter.hpp"

#include <algorithm>
#include <array>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

// The extra line of an interlaced frame's first field is what sets the two fields half a line apart.
uint PPUcounter::frameLines() const {
  uint lines = system.region() == System::Region::NTSC ? 262 : 312;
  return lines + (position.interlace && !position.field);
}

void PPUcounter::nextLine() {
  if (++position.vcounter == 128) position.interlace = ppu.interlace();
  if (position.vcounter == frameLines()) {
    position.vcounter = 0;
    position.field = !position.field;
  }
  if (scanline) scanline();
}

void PPUcounter::record() {
  static constexpr auto Ticks = [] {
    std::array<uint16, ClocksPerLine / 2> clocks = {};
    for (uint tick = 0; tick < clocks.size(); tick++) clocks[tick] = 2 * tick;
    return clocks;
  }();

  while (recorded < position.hcounter) {
    uint first = (history.index + 1) % HistorySize;
    uint count = std::min<uint>((position.hcounter - recorded) / 2, HistorySize - first);
    std::fill_n(&history.field[first], count, position.field);
    std::fill_n(&history.vcounter[first], count, position.vcounter);
    std::copy_n(&Ticks[recorded / 2 + 1], count, &history.hcounter[first]);
    history.index = first + count - 1;
    recorded += 2 * count;
  }
}

void PPUcounter::reset() {
  recorded = 0;
  position = {};
  history = {};
}

void PPUcounter::serialize(serializer& s) {
  s(position.interlace, position.field, position.vcounter, position.hcounter);
  s(history.field, history.vcounter, history.hcounter, history.index);
  if (!s.loading()) return;

  position.vcounter = std::min<uint>(position.vcounter, frameLines() - 1);
  position.hcounter = std::min<uint>(position.hcounter & ~1, lineClocks() - 2);
  history.index %= HistorySize;
  recorded = position.hcounter;
}

}  // namespace SuperFamicom
