#include "tests/sfc/ppu/console.hpp"

#include <sstream>

namespace Tests {

using SuperFamicom::cpu;

void PpuConsole::seek(uint line, uint clocks) {
  onCpu([&] {
    while (cpu.vcounter() == line) cpu.idle();
    while (cpu.vcounter() != line || cpu.hcounter() < clocks) cpu.idle();
  });
}

void PpuConsole::show(const Scene& scene) {
  write(INIDISP, 0x80);
  write(VMAIN, 0x80);
  write16(VMADDL, 0);
  onCpu([&] {
    for (uint16 word : scene.vram) {
      cpu.write(VMDATAL, byte(word, 0));
      cpu.write(VMDATAH, byte(word, 1));
    }
  });
  write(CGADD, 0);
  for (uint16 color : scene.cgram) writeTwice(CGDATA, color);
  write16(OAMADDL, 0);
  write(OAMDATA, Bytes(scene.oam.begin(), scene.oam.end()), 0);
  write16(OAMADDL, scene.firstObject ? 0x8000 | scene.firstObject * 2 : 0);

  write(OBSEL, scene.obsel);
  write(BGMODE, Bytes{scene.bgmode, scene.mosaic});
  for (uint layer = 0; layer < 4; layer++) {
    write(BG1SC + layer, scene.bgsc[layer]);
    writeTwice(BG1HOFS + 2 * layer, scene.hofs[layer]);
    writeTwice(BG1VOFS + 2 * layer, scene.vofs[layer]);
  }
  write16(BG12NBA, scene.bgnba);

  write(M7SEL, scene.m7sel);
  for (uint port = M7A; int16 value : {scene.m7a, scene.m7b, scene.m7c, scene.m7d}) writeTwice(port++, value);
  writeTwice(M7X, scene.m7x);
  writeTwice(M7Y, scene.m7y);

  write(W12SEL, Bytes{byte(scene.wsel, 0), byte(scene.wsel, 1), byte(scene.wsel, 2)});
  write(WH0, Bytes(scene.wh.begin(), scene.wh.end()));
  write16(WBGLOG, scene.wlog);
  write(TM, Bytes{scene.tm, scene.ts, scene.tmw, scene.tsw, scene.cgwsel, scene.cgadsub});
  for (uint channel = 0; channel < 3; channel++) {
    write(COLDATA, 0x20 << channel | (scene.fixedColor >> 5 * channel & 31));
  }
  write(SETINI, scene.setini);

  seek(250);
  write(INIDISP, 0x0f);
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
