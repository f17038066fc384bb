// The S-SMP's timers. A prescaler makes a square wave; its falling edges, divided by the period, advance a
// 4-bit count. The wave passes a gate on the way, so closing the gate can itself make an edge.
#pragma once

#include <utility>

#include "sfc/sfc.hpp"

namespace SuperFamicom {

// HalfWave is the number of ticks between two edges. `running` is the gate, which all timers share.
template <uint HalfWave>
struct SMPTimer {
  void step(uint ticks, bool running) {
    prescaler += ticks;
    if (prescaler < HalfWave) return;
    prescaler -= HalfWave;
    phase ^= 1;
    gate(running);
  }

  void gate(bool running) {
    bool wasHigh = std::exchange(line, phase && running);
    if (!wasHigh || line || !enabled) return;
    if (++divider != period) return;
    divider = 0;
    count++;
  }

  void setEnabled(bool level) {
    if (level && !enabled) {
      divider = 0;
      count = 0;
    }
    enabled = level;
  }

  // The divider is 8 bits wide, so a period of 0 acts as 256.
  void setPeriod(uint8 data) { period = data; }
  uint8 takeCount() { return std::exchange(count, 0); }
  void serialize(serializer& s) { s(prescaler, phase, divider, count, line, enabled, period); }

private:
  uint8 prescaler = 0;
  uint1 phase;
  uint8 divider = 0;
  uint4 count;
  bool line = false;
  bool enabled = false;
  uint8 period = 0;
};

}  // namespace SuperFamicom
