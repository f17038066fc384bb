// An idle console whose S-PPU a test programs through the S-CPU's own bus cycles.
#pragma once

#include "sfc/cpu/cpu.hpp"
#include "sfc/ppu/ppu.hpp"
#include "tests/sfc/ppu/scene.hpp"
#include "tests/support/machine.hpp"

namespace Tests {

// clang-format off
enum PpuRegister : uint {
  INIDISP = 0x2100, OBSEL, OAMADDL, OAMADDH, OAMDATA, BGMODE, MOSAIC, BG1SC, BG2SC, BG3SC, BG4SC, BG12NBA,
  BG34NBA, BG1HOFS, BG1VOFS, BG2HOFS, BG2VOFS, BG3HOFS, BG3VOFS, BG4HOFS, BG4VOFS, VMAIN, VMADDL, VMADDH,
  VMDATAL, VMDATAH, M7SEL, M7A, M7B, M7C, M7D, M7X, M7Y, CGADD, CGDATA, W12SEL, W34SEL, WOBJSEL, WH0, WH1,
  WH2, WH3, WBGLOG, WOBJLOG, TM, TS, TMW, TSW, CGWSEL, CGADSUB, COLDATA, SETINI, MPYL, MPYM, MPYH, SLHV,
  OAMDATAREAD, VMDATALREAD, VMDATAHREAD, CGDATAREAD, OPHCT, OPVCT, STAT77, STAT78,
};
// clang-format on

struct PpuConsole : Machine {
  explicit PpuConsole(const std::string& region = "ntsc") : region(region) {
    bootIdle(lorom({}, "", region));
  }

  // For the registers that take a word as two writes.
  void writeTwice(uint port, uint16 data) { write(port, Bytes{byte(data, 0), byte(data, 1)}, 0); }

  // Idles until the beam next enters a line and has gone at least `clocks` along it.
  void seek(uint line, uint clocks = 0);

  // Boots a program that sets a scene up, and runs until both fields have been drawn in full.
  void show(const Scene& scene);

  // The first place at which the latest frame differs from the scene, or nothing.
  std::string difference(const Scene& scene);

  // How a colour reaches the platform.
  uint32 rgb(uint16 color, uint brightness = 15) {
    uint64 wide = interface.videoColor(brightness << 15 | color);
    return byte(wide, 5) << 16 | byte(wide, 3) << 8 | byte(wide, 1);
  }

private:
  std::string region;
};

}  // namespace Tests
