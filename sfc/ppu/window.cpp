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

bool PPU::Window::Selection::test(bool one, bool two) const {
  one ^= window1Invert;
  two ^= window2Invert;
  if (!window1Enable) return window2Enable && two;
  if (!window2Enable) return one;

  switch (logic) {
  case Or: return one || two;
  case And: return one && two;
  case Xor: return one != two;
  default: return one == two;
  }
}

Span PPU::Window::run(Span columns) {
  // A window that is in use ends the span at its next edge.
  auto inside = [&](bool Selection::*enable, uint left, uint right) {
    bool used =
        io.bg1.*enable | io.bg2.*enable | io.bg3.*enable | io.bg4.*enable | io.obj.*enable | io.col.*enable;
    Span window{LeadInDots + left, LeadInDots + right + 1};
    if (!used || window.empty() || columns.begin >= window.end) return false;
    bool entered = columns.begin >= window.begin;
    columns.end = std::min(columns.end, entered ? window.end : window.begin);
    return entered;
  };
  bool one = inside(&Selection::window1Enable, io.window1Left, io.window1Right);
  bool two = inside(&Selection::window2Enable, io.window2Left, io.window2Right);

  // A layer's output outlasts the line's last dot, and on line 0 a background puts out nothing new.
  bool lastDot = columns.end == Columns;
  bool backgroundsRest = lastDot || ppu.vcounter() == 0;

  masked = {};
  auto mask = [&](uint index, const Layer& layer, auto& latest, bool lasting) {
    if (!layer.test(one, two)) return;
    masked.above |= layer.aboveEnable << index;
    masked.below |= layer.belowEnable << index;
    if (lasting && layer.aboveEnable) latest.above.priority = 0;
    if (lasting && layer.belowEnable) latest.below.priority = 0;
  };
  mask(0, io.bg1, ppu.bg1.output, backgroundsRest);
  mask(1, io.bg2, ppu.bg2.output, backgroundsRest);
  mask(2, io.bg3, ppu.bg3.output, backgroundsRest);
  mask(3, io.bg4, ppu.bg4.output, backgroundsRest);
  mask(4, io.obj, ppu.obj.output, lastDot);

  bool inColorWindow = io.col.test(one, two);
  output = {covers(io.col.aboveRegion, inColorWindow), covers(io.col.belowRegion, inColorWindow)};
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
