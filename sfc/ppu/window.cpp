// The windows, which mask layers and decide where the main colour is shown and where colour math applies.
#include <algorithm>
#include <array>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

enum Logic : uint { Or, And, Xor, Xnor };
enum Region : uint { Everywhere, Inside, Outside, Nowhere };

constexpr bool covers(uint region, bool inside) {
  return region == Everywhere || region == (inside ? Inside : Outside);
}

// Where a selection is in force, as a bit for each of the four places, by its settings: the logic above the
// inversion and the enable of the first window and of the second.
constexpr auto InForce = [] {
  std::array<uint8, 64> table = {};
  for (uint settings = 0; settings < table.size(); settings++) {
    uint one = bit(settings, 0) ? 0b0101 : 0b1010;
    uint two = bit(settings, 2) ? 0b0011 : 0b1100;
    bool first = bit(settings, 1), second = bit(settings, 3);
    if (!first || !second) {
      table[settings] = first ? one : second ? two : 0;
      continue;
    }
    switch (settings >> 4) {
    case Or: table[settings] = one | two; break;
    case And: table[settings] = one & two; break;
    case Xor: table[settings] = one ^ two; break;
    default: table[settings] = ~(one ^ two) & 0b1111; break;
    }
  }
  return table;
}();

}  // namespace

void PPU::Window::Selection::select(uint4 settings) {
  window1Invert = bit(settings, 0);
  window1Enable = bit(settings, 1);
  window2Invert = bit(settings, 2);
  window2Enable = bit(settings, 3);
}

uint4 PPU::Window::Selection::places() const {
  return InForce[window1Invert | window1Enable << 1 | window2Invert << 2 | window2Enable << 3 | logic << 4];
}

// The registers stand still for most of a frame, so the four places are decided at once, when first needed.
void PPU::Window::decide() {
  decided = true;
  measured = false;
  const Layer* layers[] = {&io.bg1, &io.bg2, &io.bg3, &io.bg4, &io.obj};
  for (uint window : {0, 1}) {
    bool Selection::*enable = window ? &Selection::window2Enable : &Selection::window1Enable;
    used[window] = io.col.*enable;
    for (const Layer* layer : layers) used[window] |= layer->*enable;
  }

  places = {};
  for (uint index = 0; index < 5; index++) {
    uint inForce = layers[index]->places();
    uint above = layers[index]->aboveEnable << index, below = layers[index]->belowEnable << index;
    for (uint place = 0; place < 4; place++) {
      places[place].masked.above |= bit(inForce, place) ? above : 0;
      places[place].masked.below |= bit(inForce, place) ? below : 0;
    }
  }
  uint colorWindow = io.col.places();
  for (uint place = 0; place < 4; place++) {
    bool inside = bit(colorWindow, place);
    places[place].output = {covers(io.col.aboveRegion, inside), covers(io.col.belowRegion, inside)};
  }
}

// Where along the line each place lies. A window that is in use has a place from its left edge to the dot
// after its right one.
void PPU::Window::measure() {
  measured = true;
  Span windows[2] = {{LeadInDots + io.window1Left, LeadInDots + io.window1Right + 1u},
                     {LeadInDots + io.window2Left, LeadInDots + io.window2Right + 1u}};
  uint edges[5] = {}, count = 0;
  auto add = [&](uint edge) {
    uint index = count++;
    for (; index > 0 && edges[index - 1] > edge; index--) edges[index] = edges[index - 1];
    edges[index] = edge;
  };
  for (uint window : {0, 1}) {
    if (!used[window] || windows[window].empty()) continue;
    add(windows[window].begin);
    add(windows[window].end);
  }
  edges[count++] = Columns;

  auto within = [&](uint window, uint column) {
    return used[window] && column >= windows[window].begin && column < windows[window].end;
  };
  segmentCount = 0;
  for (uint index = 0, begin = 0; index < count; index++) {
    if (edges[index] == begin) continue;
    segments[segmentCount++] = {uint16(edges[index]), uint8(within(0, begin) | within(1, begin) << 1)};
    begin = edges[index];
  }
}

// A window that is in use ends the span at its next edge.
Span PPU::Window::run(Span columns) {
  if (!decided) decide();
  if (!measured) measure();
  uint index = 0;
  while (index + 1 < segmentCount && segments[index].end <= columns.begin) index++;
  columns.end = std::min<uint>(columns.end, segments[index].end);
  masked = places[segments[index].place].masked;
  output = places[segments[index].place].output;

  // A layer's output outlasts the line's last dot, and on line 0 a background puts out nothing new.
  bool lastDot = columns.end == Columns;
  if (!lastDot && ppu.vcounter() != 0) return columns;
  auto strike = [&](uint index, auto& latest) {
    if (bit(masked.above, index)) latest.above.priority = 0;
    if (bit(masked.below, index)) latest.below.priority = 0;
  };
  strike(0, ppu.bg1.output);
  strike(1, ppu.bg2.output);
  strike(2, ppu.bg3.output);
  strike(3, ppu.bg4.output);
  if (lastDot) strike(4, ppu.obj.output);
  return columns;
}

void PPU::Window::Selection::power() {
  window1Enable = random();
  window1Invert = random();
  window2Enable = random();
  window2Invert = random();
  logic = random();
}

void PPU::Window::Layer::power() {
  Selection::power();
  aboveEnable = random();
  belowEnable = random();
}

void PPU::Window::power() {
  *this = {};
  for (Layer* layer : {&io.bg1, &io.bg2, &io.bg3, &io.bg4, &io.obj}) layer->power();
  io.col.power();
  io.col.aboveRegion = random();
  io.col.belowRegion = random();
  io.window1Left = random();
  io.window1Right = random();
  io.window2Left = random();
  io.window2Right = random();
}

}  // namespace SuperFamicom
