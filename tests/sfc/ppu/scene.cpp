/*
 * Works out one picture line as 512 half-dot colours straight from a Scene's registers and
 * memories. Scene::line builds a LineModel, whose constructor draws the line's objects into a
 * buffer before anything can read them. For each dot, the layers are then tried from front to
 * back, once for the main and once for the sub screen, by sampling a tile map, the mode 7 plane or
 * that buffer. Colour math joins the two results and carries its decision into the left half of
 * the next dot, so dots must be taken from left to right.
 */
#include "tests/sfc/ppu/scene.hpp"

#include <algorithm>
#include <random>
#include <string_view>

namespace Tests {

namespace {

// These are bit numbers in the layer masks. Backdrop and ColorWindow can share 5 because one
// indexes cgadsub and the other the fifth nibble of wsel.
constexpr uint Objects = 4, Backdrop = 5, ColorWindow = 5;

struct Dot {
  bool opaque = false;
  uint priority = 0;
  uint16 color = 0;
  bool blends = true;
};

struct Shown {
  uint layer;
  Dot dot;
};

struct LineModel {
  LineModel(const Scene& scene, uint y, bool field) : scene(scene), y(y), field(field) { drawObjects(); }

  uint16 word(uint address) const { return scene.vram[address % 0x8000]; }

  // A word holds two planes, the even one in its low byte, and pairs of planes lie 8 words apart.
  // Plane 3 at row 2, column 0 is bit 15 of word address + 10.
  uint tilePixel(uint address, uint planes, uint column, uint row) const {
    uint color = 0;
    for (uint plane = 0; plane < planes; plane++) {
      color |= bit(word(address + plane / 2 * 8 + row), plane % 2 * 8 + 7 - column) << plane;
    }
    return color;
  }

  // Direct colour splits the index into 3 bits of red, 3 of green and 2 of blue, and a palette bit
  // extends each. Index 0xff with palette 0 gives 28, 28 and 24.
  uint16 color256(uint index, uint palette) const {
    if (!bit(scene.cgwsel, 0)) return scene.cgram[index];
    uint red = index % 8 * 4 + bit(palette, 0) * 2;
    uint green = index / 8 % 8 * 4 + bit(palette, 1) * 2;
    uint blue = index / 64 * 8 + bit(palette, 2) * 4;
    return red + green * 32 + blue * 1024;
  }

  uint tileHeight(uint layer) const { return bit(scene.bgmode, 4 + layer) ? 16 : 8; }
  uint tileWidth(uint layer) const { return hires ? 16 : tileHeight(layer); }

  uint16 mapEntry(uint layer, uint mapX, uint mapY) const {
    uint across = 1 + bit(scene.bgsc[layer], 0), down = 1 + bit(scene.bgsc[layer], 1);
    uint column = mapX / tileWidth(layer), row = mapY / tileHeight(layer);
    // With one screen across, the lower screen follows directly as number 1; with two across it is
    // number 2. In a map of two by two with 8-dot tiles, (300, 260) is column 37, row 32, so
    // screen 3.
    uint screen = row / 32 % down * across + column / 32 % across;
    return word((scene.bgsc[layer] / 4 + screen) * 1024 + row % 32 * 32 + column % 32);
  }

  // `x` counts half dots in hires.
  Dot tileLayer(uint layer, uint planes, uint x) const {
    uint line = y;
    bool mosaic = bit(scene.mosaic, layer);
    if (mosaic) {
      line -= (line - 1) % blockSize;
      // The first block of a hires line is sampled a second time, half a dot later.
      x = hires && x < 2 * blockSize ? std::min(x, 1u) : x - x % (blockSize << hires);
    }
    if (hires && bit(scene.setini, 0)) line = 2 * line + (field && !mosaic);

    uint hofs = scene.hofs[layer] << hires, vofs = scene.vofs[layer];
    // Columns after the leftmost can take their scroll from the third background's map. One entry
    // gives the horizontal offset and the entry 8 lines below it the vertical; mode 4 uses just
    // the first, whose bit 15 picks the direction.
    if (uint column = (x + hofs % 8) / 8; column && (mode == 2 || mode == 4 || mode == 6)) {
      uint mapX = (scene.hofs[2] / 8 + column - 1) * 8;
      uint first = mapEntry(2, mapX, scene.vofs[2]), second = mapEntry(2, mapX, scene.vofs[2] + 8);
      bool vertical = mode == 4 && bit(first, 15);
      // The fine scroll stays the layer's own. Flag bits left in the entry do no harm, as they are
      // multiples of 1024, the largest size a map can have before it repeats.
      if (bit(first, 13 + layer) && !vertical) hofs = first / 8 * 8 + hofs % 8;
      if (bit(first, 13 + layer) && vertical) vofs = first;
      if (bit(second, 13 + layer) && mode != 4) vofs = second;
    }

    uint entry = mapEntry(layer, x + hofs, line + vofs);
    uint column = (x + hofs) % tileWidth(layer), row = (line + vofs) % tileHeight(layer);
    // Flips mirror the whole tile, so in a 16-dot tile the 8-dot quarters change places too.
    if (bit(entry, 14)) column = tileWidth(layer) - 1 - column;
    if (bit(entry, 15)) row = tileHeight(layer) - 1 - row;

    // The sum of tile numbers carries into the palette bits that direct colour sees.
    uint quarter = entry + column / 8 + row / 8 * 16;
    uint base = bits(scene.bgnba, 4 * layer, 4 * layer + 3) * 0x1000;
    // The tile number wraps at 1024: the lower right quarter of tile 0x3ff is 0x3ff + 17 = 0x410,
    // which reads tile 0x10.
    uint index = tilePixel(base + quarter % 1024 * planes * 4, planes, column % 8, row % 8);
    if (planes == 8) return {index != 0, bit(entry, 13), color256(index, bits(quarter, 10, 12))};
    uint palette = (mode == 0 ? 32 * layer : 0) + (bits(entry, 10, 12) << planes);
    return {index != 0, bit(entry, 13), scene.cgram[palette + index]};
  }

  Dot plane(uint layer, uint x) const {
    int screenX = x - x % blockSize, screenY = y - (y - 1) % blockSize;
    if (bit(scene.m7sel, 0)) screenX = 255 - screenX;
    if (bit(scene.m7sel, 1)) screenY = 255 - screenY;

    int centreX = signExtend<13>(scene.m7x), centreY = signExtend<13>(scene.m7y);
    // Keeps the low ten bits and the sign, so 1500 becomes 476 and -1500 becomes -476.
    auto tenBits = [](int value) { return (value & 1023) - (value < 0 ? 1024 : 0); };
    int left = tenBits(signExtend<13>(scene.hofs[0]) - centreX);
    int top = tenBits(signExtend<13>(scene.vofs[0]) - centreY);
    // Products other than the one with screenX lose their low six bits before they are summed, so
    // merging the terms would change the rounding. With a = 0x100 and b = 0 the result is 256 *
    // (screenX + left).
    auto along = [&](int a, int b) {
      return a * screenX + 64 * ((a * left >> 6) + (b * top >> 6) + (b * screenY >> 6));
    };
    int planeX = centreX + (along(scene.m7a, scene.m7b) >> 8);
    int planeY = centreY + (along(scene.m7c, scene.m7d) >> 8);

    uint tile = word((planeY & 1023) / 8 * 128 + (planeX & 1023) / 8) % 256;
    // Outside the 1024 by 1024 plane the picture repeats unless bit 7 is set; then it is
    // transparent, or filled with tile 0 if bit 6 is set as well.
    if (bit(scene.m7sel, 7) && (std::min(planeX, planeY) < 0 || std::max(planeX, planeY) > 1023)) {
      if (!bit(scene.m7sel, 6)) return {};
      tile = 0;
    }
    uint index = word(tile * 64 + (planeY & 7) * 8 + (planeX & 7)) / 256;
    if (layer == 0) return {index != 0, 0, color256(index, 0)};
    // The second layer reads the same byte as the first, but its top bit is the priority and the
    // other seven are the colour.
    return {index % 128 != 0, index / 128, scene.cgram[index % 128]};
  }

  void drawObjects() {
    static constexpr uint Sizes[8][2][2] = {{{8, 8}, {16, 16}},   {{8, 8}, {32, 32}},   {{8, 8}, {64, 64}},
                                            {{16, 16}, {32, 32}}, {{16, 16}, {64, 64}}, {{32, 32}, {64, 64}},
                                            {{16, 32}, {32, 64}}, {{16, 32}, {32, 32}}};
    struct Sliver {
      int x;
      uint address, row, attributes;
    };
    std::vector<Sliver> slivers;  // frontmost object first, each from right to left
    bool interlace = bit(scene.setini, 1);

    for (uint count = 0, found = 0; count < 128 && found < 32; count++) {
      uint index = (scene.firstObject + count) % 128;
      const uint8* entry = &scene.oam[4 * index];
      uint extra = scene.oam[512 + index / 4] >> index % 4 * 2;
      int x = entry[0] - 256 * bit(extra, 0);
      const uint* size = Sizes[scene.obsel / 32][bit(extra, 1)];
      uint width = size[0], height = interlace && width == 16 ? 16 : size[1];

      uint row = (y - 1 - entry[1]) % 256;
      if (interlace) row = 2 * row + field;
      // An object at exactly -256 is wholly off screen but still counts towards the 32 objects and
      // the 34 slivers.
      if (row >= height || (x + int(width) <= 0 && x != -256)) continue;
      found++;

      // A tall object flips each square half by itself: at 16 by 32, row 0 becomes 15 and row 16
      // becomes 31.
      if (bit(entry[3], 7)) row ^= width - 1;
      uint base = scene.obsel % 8 * 0x2000 + bit(entry[3], 0) * (bits(scene.obsel, 3, 4) + 1) * 0x1000;
      for (int left = width - 8; left >= 0; left -= 8) {
        if (x + left <= -8 && x != -256) continue;
        if (x + left >= 256) continue;
        uint column = (bit(entry[3], 6) ? width - 8 - left : left) / 8;
        // Row and column wrap separately within a table of 16 by 16 tiles, so the tile to the
        // right of 0x1f is 0x10.
        uint tile = (entry[2] / 16 + row / 8) % 16 * 16 + (entry[2] + column) % 16;
        slivers.push_back({x + left, base + tile * 16, row % 8, entry[3]});
      }
    }

    // Slivers beyond 34 are lost from the frontmost objects: of 40, the first 6 go.
    if (slivers.size() > 34) slivers.erase(slivers.begin(), slivers.end() - 34);
    for (auto [left, address, row, attributes] : slivers) {
      for (uint column = 0; column < 8; column++) {
        uint x = left + column;
        uint index = tilePixel(address, 4, bit(attributes, 6) ? 7 - column : column, row);
        // The first opaque object keeps the dot whatever its priority, so it can hide a later
        // object of higher priority even where a background covers it. Dots left of the screen
        // wrap to large unsigned values and fail the range test.
        if (x >= 256 || !index || objects[x].opaque) continue;
        uint palette = bits(attributes, 1, 3);
        objects[x] = {true, bits(attributes, 4, 5), scene.cgram[128 + 16 * palette + index], palette >= 4};
      }
    }
  }

  bool inWindow(uint layer, uint x) const {
    uint select = scene.wsel >> 4 * layer;
    bool one = (x >= scene.wh[0] && x <= scene.wh[1]) != bit(select, 0);
    bool two = (x >= scene.wh[2] && x <= scene.wh[3]) != bit(select, 2);
    // In each nibble, bits 1 and 3 enable the windows and bits 0 and 2 invert them. The logic
    // applies if both are enabled; with neither, nothing is inside.
    if (!bit(select, 1) || !bit(select, 3)) return (bit(select, 1) && one) || (bit(select, 3) && two);
    constexpr uint TruthTables[] = {0b1110, 0b1000, 0b0110, 0b1001};
    return bit(TruthTables[bits(scene.wlog, 2 * layer, 2 * layer + 1)], 2 * one + two);
  }

  // From front to back: digits are object priorities, A-D backgrounds at high priority, a-d at low.
  std::string_view order() const {
    if (mode == 0) return "3AB2ab1CD0cd";
    if (mode == 1) return bit(scene.bgmode, 3) ? "C3AB2ab10c" : "3AB2ab1C0c";
    if (mode == 6) return "3A21a0";
    if (mode == 7) return bit(scene.setini, 6) ? "32B1a0b" : "321a0";
    return "3A2B1a0b";
  }

  Shown front(uint x, bool main) const {
    static constexpr uint Planes[7][4] = {{2, 2, 2, 2}, {4, 4, 2}, {4, 4}, {8, 4}, {8, 2}, {4, 2}, {4}};
    for (char place : order()) {
      // Relies on character order: digits come before capitals, and capitals before small letters.
      // 'B' is thus layer 1 at high priority.
      bool object = place <= '3', high = place <= 'D';
      uint layer = object ? Objects : place - (high ? 'A' : 'a');
      if (!bit(main ? scene.tm : scene.ts, layer)) continue;
      if (bit(main ? scene.tmw : scene.tsw, layer) && inWindow(layer, x)) continue;
      Dot dot = object      ? objects[x]
                : mode == 7 ? plane(layer, x)
                            : tileLayer(layer, Planes[mode][layer], hires ? 2 * x + main : x);
      if (dot.opaque && dot.priority == (object ? uint(place - '0') : high)) return {layer, dot};
    }
    return {Backdrop, {true, 0, scene.cgram[0]}};
  }

  // What colour math does at one dot.
  struct Math {
    bool black, enabled, withScreen, halve;
  };

  Math mathAt(bool inside, Shown main, bool subIsEmpty) const {
    Math math;
    math.black = bit(scene.cgwsel, 6 + inside);
    math.enabled = !bit(scene.cgwsel, 4 + inside) && bit(scene.cgadsub, main.layer) && main.dot.blends;
    // An empty sub screen gives way to the fixed colour, and the result is then not halved.
    math.withScreen = bit(scene.cgwsel, 1) && !subIsEmpty;
    math.halve = bit(scene.cgadsub, 6) && !math.black && !(bit(scene.cgwsel, 1) && subIsEmpty);
    return math;
  }

  uint16 apply(Math math, uint color, uint otherScreen) const {
    if (math.black) color = 0;
    if (!math.enabled) return color;
    uint result = 0;
    for (uint shift : {0, 5, 10}) {
      int a = color >> shift & 31, b = (math.withScreen ? otherScreen : scene.fixedColor) >> shift & 31;
      int channel = bit(scene.cgadsub, 7) ? a - b : a + b;
      // Halving comes before clamping: 20 + 30 gives 25, where clamping first would give 15.
      result |= std::clamp(math.halve ? channel / 2 : channel, 0, 31) << shift;
    }
    return result;
  }

  // Declaration order matters: mode reads scene and hires reads mode. All the initialisers,
  // including the one that clears objects, run before the constructor's body draws.
  const Scene& scene;
  uint y;
  bool field;
  uint mode = scene.bgmode % 8;
  bool hires = mode == 5 || mode == 6;
  uint blockSize = scene.mosaic / 16 + 1;
  std::array<Dot, 256> objects = {};
};

}  // namespace

Scene::Scene(uint seed) {
  std::mt19937 noise(seed);

  // Tiles have holes through all their planes, so that the layers behind show. The maps come last.
  constexpr uint MapsAddress = 0x6000;
  std::array<uint8, 8> solid = {};
  for (uint address = 0; address < vram.size(); address++) {
    // One mask byte serves a row in both bytes of its words and in all plane pairs. std::ref keeps
    // the one generator advancing; a copy would repeat its numbers.
    if (address % 32 == 0) std::ranges::generate(solid, std::ref(noise));
    vram[address] = noise() & (address < MapsAddress ? solid[address % 8] * 0x101 : 0xffff);
  }
  for (uint16& color : cgram) color = noise() % 0x8000;
  std::ranges::generate(oam, std::ref(noise));

  obsel = noise() % 32;
  for (uint layer = 0; layer < 4; layer++) {
    // The highest map base is 0x7000, where even four screens end exactly at 0x8000 and do not
    // wrap into the tiles.
    bgsc[layer] = (MapsAddress / 0x400 + noise() % 5) * 4 + noise() % 4;
    bgnba |= (noise() % 3 + noise() % 2 * 8) << 4 * layer;
    hofs[layer] = noise();
    vofs[layer] = noise();
  }
}

void Scene::placeObject(uint index, uint x, uint y, bool large) {
  oam[4 * index] = x;
  oam[4 * index + 1] = y;
  setBits(oam[512 + index / 4], index % 4 * 2, index % 4 * 2 + 1, large << 1 | bit(x, 8));
}

void Scene::hideObjects() {
  // 384 is stored as 128 with the ninth bit set, which reads back as -128, too far left for any
  // small size to reach the screen.
  for (uint index = 0; index < 128; index++) placeObject(index, 384, 0, false);
}

std::array<uint16, 512> Scene::line(uint y, bool field) const {
  std::array<uint16, 512> colors = {};
  if (y > 224 && !bit(setini, 2)) return colors;

  LineModel model(*this, y, field);
  Shown previous = {Backdrop, {true, 0, cgram[0]}};
  auto math = model.mathAt(false, previous, true);
  for (uint x = 0; x < 256; x++) {
    Shown main = model.front(x, true), sub = model.front(x, false);
    // The left half shows the sub screen's dot, under the math of the dot before and with that
    // dot's main colour as the other operand, so this must precede the update of math.
    uint16 left = model.apply(math, sub.dot.color, previous.dot.color);
    math = model.mathAt(model.inWindow(ColorWindow, x), main, sub.layer == Backdrop);
    uint16 right = model.apply(math, main.dot.color, sub.dot.color);
    colors[2 * x] = model.hires || bit(setini, 3) ? left : right;
    colors[2 * x + 1] = right;
    previous = main;
  }
  return colors;
}

}  // namespace Tests
