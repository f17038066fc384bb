/*
 * Shows a Scene on an emulated console and compares the picture with the one that the scene
 * computes. cartridgeShowing packs the scene's memory and register values into the image of a
 * small program, show boots it and runs until the picture is complete, and difference describes
 * the first pixel that differs, or returns an empty text. show must come first, since difference
 * reads the picture it left.
 */
#include "tests/sfc/ppu/console.hpp"

#include <sstream>

namespace Tests {

using SuperFamicom::cpu;

namespace {

// The image of show.s, with the scene where the program looks for it.
Bytes cartridgeShowing(const Scene& scene) {
  constexpr uint Bank = 0x8000;
  Bytes rom = program("sfc/ppu/show");
  uint offset = 2 * Bank;
  // Each call moves offset on, so the order of the calls is the layout: video RAM from the third
  // bank, then colors, objects and register writes one after another from the second.
  auto put = [&](uint value, uint bytes) {
    writeLittle(&rom[std::exchange(offset, offset + bytes)], bytes, value);
  };
  for (uint16 word : scene.vram) put(word, 2);
  offset = Bank;
  for (uint16 color : scene.cgram) put(color, 2);
  for (uint8 data : scene.oam) put(data, 1);

  // To consecutive registers, or with a stride of 0 to the same one.
  auto set = [&](uint port, uint value, uint bytes = 1, uint stride = 1) {
    for (uint index = 0; index < bytes; index++)
      put(byte(value, index) << 8 | uint8(port + index * stride), 2);
  };
  set(OAMADDL, scene.firstObject ? 0x8000 | scene.firstObject * 2 : 0, 2);
  set(OBSEL, scene.obsel);
  set(BGMODE, scene.bgmode);
  set(MOSAIC, scene.mosaic);
  for (uint layer = 0; layer < 4; layer++) {
    set(BG1SC + layer, scene.bgsc[layer]);
    set(BG1HOFS + 2 * layer, scene.hofs[layer], 2, 0);
    set(BG1VOFS + 2 * layer, scene.vofs[layer], 2, 0);
  }
  set(BG12NBA, scene.bgnba, 2);

  set(M7SEL, scene.m7sel);
  for (uint port = M7A; int16 value : {scene.m7a, scene.m7b, scene.m7c, scene.m7d}) set(port++, value, 2, 0);
  set(M7X, scene.m7x, 2, 0);
  set(M7Y, scene.m7y, 2, 0);

  set(W12SEL, scene.wsel, 3);
  set(WH0, readLittle(scene.wh.data(), 4), 4);
  set(WBGLOG, scene.wlog, 2);
  // The ports follow one another, so the values must stay in the order of the registers.
  for (uint port = TM; uint8 value : {scene.tm, scene.ts, scene.tmw, scene.tsw, scene.cgwsel, scene.cgadsub})
    set(port++, value);
  for (uint channel = 0; channel < 3; channel++)
    set(COLDATA, 0x20 << channel | (scene.fixedColor >> 5 * channel & 31));
  set(SETINI, scene.setini);
  return rom;
}

}  // namespace

// A line that has already begun is left first; otherwise a call from inside it could return at
// once, in the middle. clocks must lie within the line, or the wait never ends.
void PpuConsole::seek(uint line, uint clocks) {
  onCpu([&] {
    while (cpu.vcounter() == line) cpu.idle();
    while (cpu.vcounter() != line || cpu.hcounter() < clocks) cpu.idle();
  });
}

void PpuConsole::show(const Scene& scene) {
  boot(lorom(cartridgeShowing(scene), "", region));
  mapIdleLoop();
  seek(250);
  // With interlace a frame draws only one field, so the picture takes two.
  run(bit(scene.setini, 0) ? 2 : 1);
}

std::string PpuConsole::difference(const Scene& scene) {
  bool interlace = bit(scene.setini, 0);
  int topRows = bit(scene.setini, 2) ? 0 : 14;
  std::array<uint16, 512> colors = {};

  for (int row = 0; row < 480; row++) {
    int line = (row - topRows) / 2;
    if (line > 0 && (interlace || row % 2 == 0)) {
      colors = scene.line(line, interlace ? row % 2 : SuperFamicom::ppu.field());
    }
    for (uint column = 0; column < 512; column++) {
      if (pixel(column, row) == rgb(colors[column])) continue;
      std::ostringstream text;
      text << "line " << line << ", column " << column << std::hex << ": " << pixel(column, row) << " for "
           << rgb(colors[column]);
      return text.str();
    }
  }
  return {};
}

}  // namespace Tests
