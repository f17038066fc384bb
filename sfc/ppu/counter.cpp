/*
 * Moves the beam from line to line and keeps a ring of past positions, one entry for every two
 * clocks. Recording turns the clocks since the newest entry into a stretch, and up to four
 * stretches wait outside the arrays. Recall therefore searches them before the arrays, and
 * serializing writes them out first.
 */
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
  if (recorded >= position.hcounter) return;
  uint count = (position.hcounter - recorded) / 2;
  if (stretchCount == StretchLimit) {
    // With full lines of 682 entries, this comes to 2728, past the ring's 2048, and the oldest
    // stretch is dropped unwritten.
    uint newer = count;
    for (uint index = 1; index < StretchLimit; index++) newer += stretches[index].count;
    if (newer < HistorySize) stretches[0].writeTo(history);
    std::copy(stretches + 1, stretches + StretchLimit, stretches);
    stretchCount--;
  }
  stretches[stretchCount++] = {(history.index + 1) % HistorySize, count, position.field, position.vcounter,
                               uint16(recorded + 2)};
  history.index = (history.index + count) % HistorySize;
  recorded += 2 * count;
}

void PPUcounter::Stretch::writeTo(History& history) const {
  static constexpr auto Ticks = [] {
    std::array<uint16, ClocksPerLine / 2> clocks = {};
    for (uint tick = 0; tick < clocks.size(); tick++) clocks[tick] = 2 * tick;
    return clocks;
  }();

  for (uint done = 0; done < count;) {
    uint index = (first + done) % HistorySize;
    // A run stops at the ring's end: 682 entries from index 2000 go in as 48 and 634.
    uint run = std::min(count - done, HistorySize - index);
    std::fill_n(&history.field[index], run, field);
    std::fill_n(&history.vcounter[index], run, vcounter);
    std::copy_n(&Ticks[hcounter / 2 + done], run, &history.hcounter[index]);
    done += run;
  }
}

void PPUcounter::writeDown() {
  for (uint index = 0; index < stretchCount; index++) stretches[index].writeTo(history);
  stretchCount = 0;
}

PPUcounter::Entry PPUcounter::recall(uint index) const {
  // Newest first, since an older stretch may still cover an index that has been reused.
  for (uint newest = stretchCount; newest--;) {
    const Stretch& stretch = stretches[newest];
    uint into = (index + HistorySize - stretch.first) % HistorySize;
    if (into < stretch.count) {
      return {stretch.field, stretch.vcounter, uint16(stretch.hcounter + 2 * into)};
    }
  }
  return {history.field[index], history.vcounter[index], history.hcounter[index]};
}

void PPUcounter::reset() {
  recorded = 0;
  position = {};
  history = {};
  stretchCount = 0;
}

void PPUcounter::serialize(serializer& s) {
  // On loading, this also empties the stretches, which would otherwise hide the loaded arrays from
  // recall.
  writeDown();
  s(position.interlace, position.field, position.vcounter, position.hcounter);
  s(history.field, history.vcounter, history.hcounter, history.index);
  if (!s.loading()) return;

  // The line is bounded first, because lineClocks depends on it.
  position.vcounter = std::min<uint>(position.vcounter, frameLines() - 1);
  position.hcounter = std::min<uint>(position.hcounter & ~1, lineClocks() - 2);
  history.index %= HistorySize;
  recorded = position.hcounter;
}

}  // namespace SuperFamicom
