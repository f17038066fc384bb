// The beam position: field, line, and master clocks into the line.
// The S-CPU and the S-PPU each keep one, advanced by their own time, so that neither has to wait for the
// other to know where the beam is. The S-CPU's also remembers recent positions, because its interrupt
// logic sees the beam a few clocks late.
#pragma once

#include "kesl/function.hpp"
#include "kesl/serializer.hpp"
#include "sfc/sfc.hpp"
#include "sfc/system/system.hpp"

namespace SuperFamicom {

struct PPUcounter {
  static constexpr uint ClocksPerLine = 1364;

  // Two clocks, recorded in the history.
  void tick() {
    if (position.hcounter + 2u < lineClocks()) return advance(2);
    record();
    tick(2);
    recorded = -2;
  }

  // Clocks that do not reach the end of the line, recorded in the history.
  void advance(uint clocks) { position.hcounter += clocks; }

  // Within a line the history follows from the position, so it is noted only when the line ends, and here,
  // for a save state.
  void record();

  // At most a line of clocks, not recorded.
  void tick(uint clocks) {
    position.hcounter += clocks;
    if (position.hcounter < lineClocks()) return;
    position.hcounter -= lineClocks();
    nextLine();
  }

  bool field() const { return position.field; }
  uint16 vcounter() const { return position.vcounter; }
  uint16 hcounter() const { return position.hcounter; }

  // The position as it was `offset` clocks ago.
  bool field(uint offset) const { return offset <= hcounter() ? field() : recall(past(offset)).field; }
  uint16 vcounter(uint offset) const {
    return offset <= hcounter() ? vcounter() : recall(past(offset)).vcounter;
  }
  uint16 hcounter(uint offset) const {
    return offset <= hcounter() ? hcounter() - offset : recall(past(offset)).hcounter;
  }

  uint lineClocks() const { return shortLine() ? ClocksPerLine - 4 : ClocksPerLine; }

  // A dot lasts four clocks, but dots 323 and 327 last six on all but the short line.
  uint16 hdot() const {
    uint clocks = position.hcounter;
    if (shortLine()) return clocks / 4;
    return (clocks - 2 * (clocks > 1292) - 2 * (clocks > 1310)) / 4;
  }

  void reset();
  void serialize(serializer& s);

  // Called at the start of every line, if set.
  function<void()> scanline;

private:
  static constexpr uint HistorySize = 2048;

  // Progressive NTSC drops four clocks every other frame to shift the phase of the colour burst.
  bool shortLine() const {
    return position.vcounter == 240 && position.field && !position.interlace &&
           system.region() == System::Region::NTSC;
  }

  uint past(uint offset) const {
    return (history.index + (hcounter() - recorded) / 2 - offset / 2) % HistorySize;
  }
  uint frameLines() const;
  void nextLine();

  struct Position {
    bool interlace = false;
    bool field = false;
    uint16 vcounter = 0;
    uint16 hcounter = 0;
  } position;

  struct History {
    bool field[HistorySize] = {};
    uint16 vcounter[HistorySize] = {};
    uint16 hcounter[HistorySize] = {};
    uint32 index = 0;
  } history;

  struct Entry {
    bool field;
    uint16 vcounter;
    uint16 hcounter;
  };
  Entry recall(uint index) const;

  // A stretch of history is a run of entries in one line, which follow from where it starts. The interrupt
  // logic looks back only a few clocks, so the arrays are filled in only for a save state, or for a stretch
  // that newer ones would not wholly overwrite.
  struct Stretch {
    void writeTo(History& history) const;

    uint first = 0;  // the index of its first entry
    uint count = 0;
    bool field = false;
    uint16 vcounter = 0;
    uint16 hcounter = 0;  // of its first entry
  };
  void writeDown();

  static constexpr uint StretchLimit = 4;
  Stretch stretches[StretchLimit];  // the oldest first
  uint stretchCount = 0;

  int recorded = 0;  // the clock of this line that the newest entry stands for
};

}  // namespace SuperFamicom
