// The monochrome (DMG) and colour (CGB) renderers. They fetch alike, a monochrome tile being one without
// attributes, and differ in their palettes and in which pixel comes out on top.
#include <algorithm>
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

void PPU::runDMG(Span span) {
  runLayers(span, status.backgroundEnable);
  uint8 shades[Width];
  for (uint x = span.begin; x < span.end; x++) {
    Pixel background = drawing.backgroundLayer[x], object = drawing.objectLayer[x];
    bool objectOnTop = object.index && (!background.index || object.priority);
    shades[x] = objectOnTop ? object.color : background.color;
  }
  if (system.isSuperGameBoy()) return superGameBoy->lcdOutput({&shades[span.begin], span.end - span.begin});
  for (uint x = span.begin; x < span.end; x++) screen[status.ly * Width + x] = shades[x];
}

// In colour, LCDC bit 0 does not hide the background: it takes away its priority.
void PPU::runCGB(Span span) {
  runLayers(span, true);
  for (uint x = span.begin; x < span.end; x++) {
    Pixel background = drawing.backgroundLayer[x], object = drawing.objectLayer[x];
    bool objectOnTop = object.index && (!background.index || !status.backgroundEnable ||
                                        (!background.priority && object.priority));
    screen[status.ly * Width + x] = objectOnTop ? object.color : background.color;
  }
}

// The OAM DMA holds object memory, and the search finds nothing.
void PPU::searchObjects() {
  uint height = status.objectSize ? 16 : 8;
  drawing.objectCount = 0;
  if (status.dmaActive) return;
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

void PPU::runLayers(Span span, bool backgroundEnable) {
  Pixel *tiles = drawing.backgroundLayer, *objects = drawing.objectLayer;
  std::fill(objects + span.begin, objects + span.end, Pixel{});
  if (backgroundEnable) {
    runBackground(span);
  } else {
    std::fill(tiles + span.begin, tiles + span.end, Pixel{.priority = drawing.backgroundPixel.priority});
  }
  if (status.windowEnable) runWindow(span);
  if (status.objectEnable) runObjects(span);

  // Where there is no object, the priority of the last one lingers.
  uint last = span.end - 1, opaque = last;
  while (opaque > span.begin && !objects[opaque].index) opaque--;
  bool priority = objects[opaque].index ? objects[opaque].priority : drawing.objectPixel.priority;
  drawing.objectPixel = {objects[last].color, objects[last].index, priority};
  drawing.backgroundPixel = tiles[last];
}

void PPU::runBackground(Span span) {
  uint8 x = status.scx + span.begin, y = status.scy + status.ly;
  runTiles(span, drawing.background, status.backgroundMapSelect, x, y);
}

void PPU::runWindow(Span span) {
  int left = status.wx - 7;
  uint y = status.ly - status.wy;
  span = {uint(std::max<int>(span.begin, left)), std::min(span.end, left + Width)};
  if (y < Height) runTiles(span, drawing.window, status.windowMapSelect, span.begin - left, y);
}

// `x` and `y` place the span's first pixel in the map. A span that begins within a tile has only the row that
// was fetched last, even if the scroll registers have changed since.
void PPU::runTiles(Span span, TileRow& latch, bool mapSelect, uint8 x, uint y) {
  for (uint position = span.begin; position < span.end;) {
    if (position == 0 || x % 8 == 0) latch = readTile(mapSelect, x, y);
    TileRow row = latch;
    Palette palette = tilePalette(row.attributes);
    uint first = x % 8, count = std::min(8 - first, span.end - position);
    Pixel* pixels = drawing.backgroundLayer + position;
    for (uint column = 0; column < count; column++) pixels[column] = palette[row.index(first + column)];
    position += count;
    x += count;
  }
}

// From the back of the list, so that the front covers it.
void PPU::runObjects(Span span) {
  for (uint position = drawing.objectCount; position--;) {
    Object object = drawing.objects[position];
    int left = object.x;
    int begin = std::max<int>(left, span.begin), end = std::min<int>(left + 8, span.end);
    if (begin >= end) continue;

    Palette palette = objectPalette(object.attributes);
    for (int x = begin; x < end; x++) {
      if (uint index = object.index(x - left)) drawing.objectLayer[x] = palette[index];
    }
  }
}

PPU::Palette PPU::tilePalette(uint attributes) const {
  if (!system.isGameBoyColor()) return bgp.pixels(drawing.backgroundPixel.priority);
  return backgroundPalettes.pixels(bits(attributes, 0, 2), bit(attributes, BackgroundFirst));
}

PPU::Palette PPU::objectPalette(uint attributes) const {
  bool priority = !bit(attributes, BackgroundFirst);
  if (!system.isGameBoyColor()) return obp[bit(attributes, MonochromePalette)].pixels(priority);
  return objectPalettes.pixels(bits(attributes, 0, 2), priority);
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
