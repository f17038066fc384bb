// The cartridge of probe.s: its image, its game folder, and the places where it reports in its battery RAM.
#pragma once

#include "tests/support/player.hpp"

namespace Tests::Probe {

inline constexpr uint SaveSize = 2048;
enum Report : uint { Starts, Frames, Pads };

inline constexpr uint Chipset = 0x7fd6;
inline constexpr uint Destination = 0x7fd9;

inline constexpr char Manifest[] = R"(board region=ntsc
  rom name=program.rom size=0x20000
    map address=00-3f,80-bf:8000-ffff mask=0x8000
  ram name=save.ram size=0x800
    map address=70-7d:0000-7fff
)";

inline Bytes image() { return program("frontend/probe"); }

// A save that the probe has left after so many starts.
inline Bytes save(uint8 starts) {
  Bytes bytes = pattern(SaveSize);
  bytes[Starts] = starts;
  return bytes;
}

}  // namespace Tests::Probe
