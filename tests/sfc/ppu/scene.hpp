// A still picture as a programmer describes it, and the pixels that it ought to give.
// The pixels are worked out one at a time from their coordinates, with none of the S-PPU's pipelines,
// counters or priority numbers, so that the two can be held against each other.
#pragma once

#include <array>
#include <vector>

#include "kesl/primitives.hpp"

namespace Tests {

using namespace kesl;

struct Scene {
  // Noise in every memory, scroll register and base address; every layer on the main screen; no effects.
  explicit Scene(uint seed);

  void placeObject(uint index, uint x, uint y, bool large);
  void hideObjects();

  // The 512 colours of a line from 1 to 239, in field 0 or 1.
  std::array<uint16, 512> line(uint y, bool field) const;

  std::vector<uint16> vram = std::vector<uint16>(0x8000);
  std::array<uint16, 256> cgram = {};
  std::array<uint8, 544> oam = {};

  uint8 obsel = 0, bgmode = 0, mosaic = 0, m7sel = 0, setini = 0;
  uint8 firstObject = 0;
  std::array<uint8, 4> bgsc = {};
  uint16 bgnba = 0;  // a nibble for each background
  std::array<uint16, 4> hofs = {}, vofs = {};
  int16 m7a = 0x100, m7b = 0, m7c = 0, m7d = 0x100;
  uint16 m7x = 0, m7y = 0;

  uint32 wsel = 0;  // a nibble for each background, the objects and the colour window
  uint16 wlog = 0;  // two bits for each of the same
  std::array<uint8, 4> wh = {};
  uint8 tm = 0x1f, ts = 0, tmw = 0, tsw = 0, cgwsel = 0, cgadsub = 0;
  uint16 fixedColor = 0;
};

}  // namespace Tests
