// Objects (sprites): at most 32 to a line, and at most 34 tiles of them.
#include <algorithm>
#include <bit>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

// By `size`, then by `baseSize`.
constexpr uint8 Widths[2][8] = {{8, 8, 8, 16, 16, 32, 16, 16}, {16, 32, 64, 32, 64, 64, 32, 32}};
constexpr uint8 Heights[2][8] = {{8, 8, 8, 16, 16, 32, 32, 32}, {16, 32, 64, 32, 64, 64, 64, 32}};

constexpr uint heightOf(bool large, uint baseSize, bool interlace) {
  return !large && interlace && baseSize >= 6 ? 16 : Heights[large][baseSize];
}

// Whether a span lies wholly in the hidden half of the 512 horizontal positions.
constexpr bool offScreen(uint x, uint width) { return x >= 256 && x + width <= 512; }

// An object at exactly this position is never seen, but is treated as visible and counts towards both limits.
constexpr uint PhantomX = 256;

}  // namespace

uint PPU::OAM::Object::width() const { return Widths[size][ppu.obj.io.baseSize]; }

uint PPU::OAM::Object::height() const { return heightOf(size, ppu.obj.io.baseSize, ppu.obj.io.interlace); }

void PPU::Object::frame() { io.timeOver = io.rangeOver = false; }

// Finds the objects to be shown on the next line.
void PPU::Object::scanline() {
  state.x = 0;
  state.y = ppu.vcounter();
  state.itemCount = state.tileCount = 0;
  state.active = !state.active;
  painted = false;

  if (!ppu.io.forceBlank && state.y == ppu.displayedLines()) ppu.resetOamAddress();
  if (state.y >= ppu.displayedLines() - 1) return;

  // The search fills the list from its start, so it ends at the first empty slot.
  for (Item& item : state.item[state.active]) {
    if (!item.valid) break;
    item.valid = false;
  }
  for (Tile& tile : state.tile[state.active]) tile.valid = false;

  // No object is taller than its large size, so only those that reach the line at it need a closer look.
  auto reaching = oam.reaching(state.y, lines(true));
  evaluate(reaching, io.firstObject, std::size(oam.object));
  evaluate(reaching, 0, io.firstObject);
}

uint8 PPU::Object::lines(bool large) const {
  return heightOf(large, io.baseSize, io.interlace) >> io.interlace;
}

// The search ends with the first object too many.
void PPU::Object::evaluate(const std::array<uint64, 2>& reaching, uint first, uint end) {
  const uint8 smallLines = lines(false), y = state.y;

  for (uint index = first; index < end; index++) {
    uint64 ahead = reaching[index / 64] >> index % 64;
    if (!ahead) {
      index |= 63;
      continue;
    }
    index += std::countr_zero(ahead);
    if (index >= end) return;

    const OAM::Object& object = oam.object[index];
    uint8 row = y - object.y;
    if (row >= smallLines && !object.size) continue;
    if (object.x != PhantomX && offScreen(object.x, object.width())) continue;

    if (state.itemCount > ItemLimit) return;
    uint slot = state.itemCount++;
    if (slot == ItemLimit) return;
    state.item[state.active][slot] = {true, index};
    ppu.latch.oamBusAddress = OAM::HighTable + index / 4;
  }
}

// Which of an object's rows of pixels falls on the line.
uint PPU::Object::rowOf(const OAM::Object& object) const {
  uint row = uint8(state.y - object.y) << io.interlace;
  uint field = io.interlace && ppu.field();
  if (!object.vflip) return row + field;

  // A tall object flips as two squares, each in its place.
  uint width = object.width();
  bool lowerSquare = width != object.height() && row >= width;
  return (lowerSquare ? 3 * width : width) - 1 - row - field;
}

// The objects found first are fetched last. They cover the others, yet are the ones to go when time is up.
// In forced blank video RAM answers only the S-CPU, so a fetch that begins then finds no tiles, and the next
// line shows no objects even once the blank has ended.
void PPU::Object::tilefetch() {
  if (ppu.io.forceBlank) {
    for (Tile& tile : state.tile[state.active]) tile.valid = false;
    return ppu.step(4 * TileLimit);
  }
  // The search fills the list from its start. A line that it skips keeps the list of the line before last.
  const Item* items = state.item[state.active];
  uint found = 0;
  while (found < ItemLimit && items[found].valid) found++;
  for (uint slot = found; slot--;) fetchTiles(oam.object[items[slot].index]);
  ppu.step(4 * (TileLimit - std::min(state.tileCount, TileLimit)));

  io.timeOver |= state.tileCount > TileLimit;
  io.rangeOver |= state.itemCount > ItemLimit;
}

void PPU::Object::fetchTiles(const OAM::Object& object) {
  // Each read takes two clocks. Only the S-CPU could change the object or video RAM between them, so if it
  // cannot be due before the last one, they all see what the first one sees, and the clocks can be counted
  // once at the end.
  uint columns = object.width() / 8;
  if (ppu.pending + 4 * columns >= ppu.slack) return fetchTiles<true>(object, columns);
  uint fetched = std::min(state.tileCount, TileLimit);
  fetchTiles<false>(OAM::Object(object), columns);
  ppu.pending += 4 * (std::min(state.tileCount, TileLimit) - fetched);
}

// Where the S-CPU may run between the reads, each tile reads the object afresh. Otherwise `object` is a copy
// of it that stands still.
template <bool Stepping>
void PPU::Object::fetchTiles(const OAM::Object& object, uint columns) {
  uint row = rowOf(object);
  uint nameBase = io.tileBase + (object.nameSelect ? (io.nameSelect + 1) << 12 : 0);
  Tile* tiles = state.tile[state.active];
  uint count = state.tileCount;

  for (uint column = 0; column < columns; column++) {
    uint9 x = object.x + 8 * column;
    if (object.x != PhantomX && offScreen(x, 8)) continue;
    uint slot = count++;
    if (slot >= TileLimit) break;

    // An object's tiles lie on a sheet of sixteen by sixteen, and wrap at its edges.
    bool hflip = object.hflip;
    uint character = object.character;
    uint4 sheetRow = character / 16 + row / 8;
    uint4 sheetColumn = character + (hflip ? columns - 1 - column : column);
    uint address = ((nameBase + (sheetRow * 16 + sheetColumn) * 16) & 0xfff0) | row % 8;

    Tile& tile = tiles[slot];
    if constexpr (Stepping) {
      state.tileCount = count;
      tile = {true, x, object.priority, uint8(128 + 16 * object.palette), hflip, ppu.vram[address]};
      ppu.step(2);
      tile.data |= uint32(ppu.vram[address + 8]) << 16;
      ppu.step(2);
    } else {
      uint32 data = ppu.vram[address] | uint32(ppu.vram[address + 8]) << 16;
      tile = {true, x, object.priority, uint8(128 + 16 * object.palette), hflip, data};
    }
  }
  state.tileCount = count;
}

void PPU::Object::setPriorities(const std::array<uint32, 4>& priorities) {
  if (std::exchange(io.priority, priorities) != priorities) painted = false;
}

// Lays out the tiles that were fetched on the line before, the later over the earlier.
void PPU::Object::paint() {
  painted = true;
  line.fill({0, Columns}, 0);
  for (const Tile& tile : state.tile[!state.active]) {
    if (!tile.valid) break;
    uint column = LeadInDots + signExtend<9>(tile.x);
    if (column >= Columns) continue;

    uint64 row = rowOfPlanes(tile.data) + 4 * rowOfPlanes(tile.data >> 16);
    Lanes colors = widen(tile.hflip ? mirrored(row) : row);
    Lanes pixels = colors + everyLane(io.priority[tile.priority] << PriorityShift | tile.palette);
    line.store(column, choose(equal(colors, 0), line.load(column), pixels));
  }
}

// The output keeps the last opaque pixel, and its priority while its dot lasts.
void PPU::Object::run(Span columns) {
  state.x += columns.size();
  output.above.priority = output.below.priority = 0;
  shown = {};
  if (!state.tile[!state.active][0].valid || (!io.aboveEnable && !io.belowEnable)) return;

  if (!painted) paint();
  maybe<uint> last = line.lastSet(columns);
  if (!last) return;
  Pixel pixel{*last + 1 == columns.end ? uint32(line[*last] >> PriorityShift) : 0, uint8(line[*last])};
  if (io.aboveEnable) shown.above = &line, output.above = pixel;
  if (io.belowEnable) shown.below = &line, output.below = pixel;
}

void PPU::Object::power() {
  *this = {};
  io.aboveEnable = random();
  io.belowEnable = random();
  io.interlace = random();
  io.baseSize = random();
  io.nameSelect = random();
  io.tileBase = random() << 13;
}

}  // namespace SuperFamicom
