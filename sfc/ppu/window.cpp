// The windows, which mask layers and decide where the main colour is shown and where colour math applies.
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

void PPU::Window::run() {
  bool one = x >= io.window1Left && x <= io.window1Right;
  bool two = x >= io.window2Left && x <= io.window2Right;
  x++;

  auto mask = [&](const Layer& layer, auto& pixels) {
    if (!layer.test(one, two)) return;
    if (layer.aboveEnable) pixels.above.priority = 0;
    if (layer.belowEnable) pixels.below.priority = 0;
  };
  mask(io.bg1, ppu.bg1.output);
  mask(io.bg2, ppu.bg2.output);
  mask(io.bg3, ppu.bg3.output);
  mask(io.bg4, ppu.bg4.output);
  mask(io.obj, ppu.obj.output);

  bool inside = io.col.test(one, two);
  output = {covers(io.col.aboveRegion, inside), covers(io.col.belowRegion, inside)};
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
