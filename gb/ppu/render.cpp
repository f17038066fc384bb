// The monochrome (DMG) and colour (CGB) renderers. They fetch alike, a monochrome tile being one without
// attributes, and differ in their palettes and in which pixel comes out on top.
#include <utility>

#include "gb/ppu/ppu.hpp"
#include "gb/system/system.hpp"

namespace GameBoy {

namespace {

// Attribute bits of objects and, in colour, of the tile maps. Bits 0-2 are the colour palette.
enum Attribute : uint { Bank = 3, MonochromePalette, FlipX, FlipY, BackgroundFirst };

constexpr uint BytesPerTile = 16;

// Mirrors both bit planes of a row.
uint16 hflip(uint16 data) {
  data = (data & 0xf0f0) >> 4 | (data & 0x0f0f) << 4;
  data = (data & 0xcccc) >> 2 | (data & 0x3333) << 2;
  return (data & 0xaaaa) >> 1 | (data & 0x5555) << 1;
}

}  // namespace

// The leftmost object has priority. Sorting by exchange does not keep the order of equals, and it shows.
void PPU::scanlineDMG() {
  searchObjects();
  Object* objects = drawing.objects;
  for (uint front = 0; front < drawing.objectCount; front++) {
    for (uint back = front + 1; back < drawing.objectCount; back++) {
      if (objects[back].x < objects[front].x) std::swap(objects[front], objects[back]);
    }
  }
}

// The first object in OAM has priority.
void PPU::scanlineCGB() { searchObjects(); }

void PPU::runDMG() {
  runLayers(status.backgroundEnable);
  const Pixel &background = drawing.backgroundPixel, &object = drawing.objectPixel;
  bool objectOnTop = object.index && (!background.index || object.priority);
  uint shade = objectOnTop ? object.color : background.color;
  screen[status.ly * Width + drawing.x] = shade;
  if (system.isSuperGameBoy()) superGameBoy->lcdOutput(shade);
}

// In colour, LCDC bit 0 does not hide the background: it takes away its priority.
void PPU::runCGB() {
  runLayers(true);
  const Pixel &background = drawing.backgroundPixel, &object = drawing.objectPixel;
  bool objectOnTop = object.index && (!background.index || !status.backgroundEnable ||
                                      (!background.priority && object.priority));
  screen[status.ly * Width + drawing.x] = objectOnTop ? object.color : background.color;
}

void PPU::searchObjects() {
  uint height = status.objectSize ? 16 : 8;
  drawing.objectCount = 0;
  for (const uint8* entry = oam; entry < oam + OAMSize && drawing.objectCount < ObjectsPerLine; entry += 4) {
    uint row = status.ly - (entry[0] - 16);
    if (row >= height) continue;

    Object& object = drawing.objects[drawing.objectCount++];
    object.x = entry[1] - 8;
    object.tile = status.objectSize ? entry[2] & ~1 : entry[2];
    object.attributes = entry[3];
    object.y = bit(object.attributes, FlipY) ? row ^ (height - 1) : row;
    object.data = readRow(object.tile * BytesPerTile + object.y * 2, object.attributes);
  }
}

void PPU::runLayers(bool backgroundEnable) {
  drawing.backgroundPixel.color = drawing.backgroundPixel.index = 0;
  drawing.objectPixel.color = drawing.objectPixel.index = 0;
  if (backgroundEnable) runBackground();
  if (status.windowEnable) runWindow();
  if (status.objectEnable) runObjects();
}

void PPU::runBackground() {
  uint8 x = status.scx + drawing.x, y = status.scy + status.ly;
  runTiles(drawing.background, status.backgroundMapSelect, x, y);
}

void PPU::runWindow() {
  uint x = drawing.x + 7 - status.wx, y = status.ly - status.wy;
  if (x < Width && y < Height) runTiles(drawing.window, status.windowMapSelect, x, y);
}

void PPU::runTiles(TileRow& latch, bool mapSelect, uint x, uint y) {
  if (drawing.x == 0 || x % 8 == 0) latch = readTile(mapSelect, x, y);
  Pixel& pixel = drawing.backgroundPixel;
  pixel.index = latch.index(x % 8);
  if (system.isGameBoyColor()) {
    pixel.color = backgroundPalettes.color(bits(latch.attributes, 0, 2), pixel.index);
    pixel.priority = bit(latch.attributes, BackgroundFirst);
  } else {
    pixel.color = bgp.shade[pixel.index];
  }
}

void PPU::runObjects() {
  for (uint position = 0; position < drawing.objectCount; position++) {
    const Object& object = drawing.objects[position];
    uint x = drawing.x - object.x;
    uint8 index = x < 8 ? object.index(x) : 0;
    if (!index) continue;

    uint16 color = system.isGameBoyColor()
                       ? objectPalettes.color(bits(object.attributes, 0, 2), index)
                       : uint16(obp[bit(object.attributes, MonochromePalette)].shade[index]);
    drawing.objectPixel = {color, index, !bit(object.attributes, BackgroundFirst)};
    return;
  }
}

PPU::TileRow PPU::readTile(bool mapSelect, uint x, uint y) const {
  uint entry = (mapSelect ? 0x1c00 : 0x1800) + y / 8 * 32 + x / 8;
  uint8 tile = vram[entry];
  uint attributes = system.isGameBoyColor() ? vram[VRAMBankSize + entry] : 0;
  uint address = status.tileDataSelect ? tile * BytesPerTile : 0x1000 + int8(tile) * BytesPerTile;
  uint row = bit(attributes, FlipY) ? 7 - y % 8 : y % 8;
  return {attributes, readRow(address + row * 2, attributes)};
}

uint16 PPU::readRow(uint address, uint attributes) const {
  if (system.isGameBoyColor() && bit(attributes, Bank)) address += VRAMBankSize;
  uint16 data = readLittle(vram + address, 2);
  return bit(attributes, FlipX) ? hflip(data) : data;
}

}  // namespace GameBoy
