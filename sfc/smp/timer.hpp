// The S-SMP's timers. A prescaler makes a square wave; its falling edges, divided by the period, advance a
// 4-bit count. The wave passes a gate on the way, so closing the gate can itself make an edge.
#pragma once

#include <utility>

#include "sfc/sfc.hpp"

namespace SuperFamicom {

// HalfWave is the number of ticks between two edges. `running` is the gate, which all timers share.
template <uint HalfWave>
struct SMPTimer {
  // Catches up with the tick counter. Nothing about the timer may have changed since the last call.
  void runTo(uint64 ticks, bool running) {
    uint64 elapsed = prescaler + ticks - std::exchange(lastTicks, ticks);
    prescaler = elapsed % HalfWave;
    if (elapsed < HalfWave) return;

    uint64 edges = elapsed / HalfWave;
    if (running) divide((edges + phase) / 2);
    phase ^= edges;
    line = phase && running;
  }

  void gate(bool running) {
    bool wasHigh = std::exchange(line, phase && running);
    if (wasHigh && !line) divide(1);
  }

  void setEnabled(bool level) {
    if (level && !enabled) {
      divider = 0;
      count = 0;
    }
    enabled = level;
  }

  void setPeriod(uint8 data) { period = data; }
  bool counted() const { return count; }

  // The ticks after the last catch-up from which the count has gone up, unless something about the timer
  // changes first. A fall makes the first of them: the line falls on every second edge.
  uint64 ticksToCount(bool running) const {
    if (!running || !enabled) return ~0ull;
    uint untilMatch = uint8(period - divider - 1) + 1;
    return HalfWave * (2 * untilMatch - phase) - prescaler;
  }
  uint8 takeCount() { return std::exchange(count, 0); }
  void serialize(serializer& s) { s(prescaler, phase, divider, count, line, enabled, period); }

private:
  // The divider is 8 bits wide: a period of 0 acts as 256, and one that it has passed is met on its way
  // round.
  void divide(uint64 falls) {
    if (!enabled) return;
    uint untilMatch = uint8(period - divider - 1) + 1;
    if (falls < untilMatch) {
      divider += falls;
      return;
    }
    uint length = period ? period : 256;
    count += 1 + (falls - untilMatch) / length;
    divider = (falls - untilMatch) % length;
  }

  uint64 lastTicks = 0;
  uint8 prescaler = 0;
  uint1 phase;
  uint8 divider = 0;
  uint4 count;
  bool line = false;
  bool enabled = false;
  uint8 period = 0;
};

}  // namespace SuperFamicom
