#include "sfc/ppu/counter.hpp"

#include <algorithm>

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

void PPUcounter::reset() {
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
}

}  // namespace SuperFamicom
