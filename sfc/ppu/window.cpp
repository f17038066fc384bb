// The windows, which mask layers and decide where the main colour is shown and where colour math applies.
#include <algorithm>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

enum Logic : uint { Or, And, Xor, Xnor };
enum Region : uint { Everywhere, Inside, Outside, Nowhere };

constexpr bool covers(uint region, bool inside) {
  return region == Everywhere || region == (inside ? Inside : Outside);
}

}  // namespace

void PPU::Window::Selection::select(uint4 settings) {
  window1Invert = bit(settings, 0);
  window1Enable = bit(settings, 1);
  window2Invert = bit(settings, 2);
  window2Enable = bit(settings, 3);
}

uint4 PPU::Window::Selection::decide() const {
  uint one = window1Invert ? 0b0101 : 0b1010;
  uint two = window2Invert ? 0b0011 : 0b1100;
  if (!window1Enable) return window2Enable ? two : 0;
  if (!window2Enable) return one;

  switch (logic) {
  case Or: return one | two;
  case And: return one & two;
  case Xor: return one ^ two;
  default: return ~(one ^ two);
  }
}

// The registers stand still for most of a line, so the four places are decided at once, when first needed.
void PPU::Window::decide() {
  decided = true;
  const Layer* layers[] = {&io.bg1, &io.bg2, &io.bg3, &io.bg4, &io.obj};
  for (uint window : {0, 1}) {
    bool Selection::*enable = window ? &Selection::window2Enable : &Selection::window1Enable;
    used[window] = io.col.*enable;
    for (const Layer* layer : layers) used[window] |= layer->*enable;
  }

  places = {};
  for (uint index = 0; index < 5; index++) {
    uint inForce = layers[index]->decide();
    for (uint place = 0; place < 4; place++) {
      if (!bit(inForce, place)) continue;
      places[place].masked.above |= layers[index]->aboveEnable << index;
      places[place].masked.below |= layers[index]->belowEnable << index;
    }
  }
  uint colorWindow = io.col.decide();
  for (uint place = 0; place < 4; place++) {
    bool inside = bit(colorWindow, place);
    places[place].output = {covers(io.col.aboveRegion, inside), covers(io.col.belowRegion, inside)};
  }
}

Span PPU::Window::run(Span columns) {
  if (!decided) decide();

  // A window that is in use ends the span at its next edge.
  auto inside = [&](bool used, uint left, uint right) {
    Span window{LeadInDots + left, LeadInDots + right + 1};
    if (!used || window.empty() || columns.begin >= window.end) return false;
    bool entered = columns.begin >= window.begin;
    columns.end = std::min(columns.end, entered ? window.end : window.begin);
    return entered;
  };
  bool one = inside(used[0], io.window1Left, io.window1Right);
  bool two = inside(used[1], io.window2Left, io.window2Right);
  masked = places[one | two << 1].masked;
  output = places[one | two << 1].output;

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
