#include "sfc/ppu/counter.hpp"

#include <algorithm>
#include <span>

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
  while (recorded < position.hcounter) {
    uint first = (history.index + 1) % HistorySize;
    uint count = std::min<uint>((position.hcounter - recorded) / 2, HistorySize - first);
    std::fill_n(&history.field[first], count, position.field);
    std::fill_n(&history.vcounter[first], count, position.vcounter);
    uint16* entry = &history.hcounter[first];
    for (uint16 clock = recorded; uint16 & next : std::span(entry, count)) next = clock += 2;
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
