// The last stage of a dot: from the layers' pixels to two words of output.
#include <algorithm>
#include <bit>

#include "sfc/ppu/ppu.hpp"

namespace SuperFamicom {

namespace {

enum Source : uint { Bg1, Bg2, Bg3, Bg4, Objects, Backdrop };

// The screen marks each pixel with the rank of its source, which settles equal priorities, and with whether
// the source takes part in colour math. The backdrop has priority 0, and outranks the pixels that share it.
constexpr uint16 MathMark = 0x0100;
constexpr uint16 RankMarks = 0x0e00;
constexpr uint16 rankOf(uint source) { return (source == Backdrop ? 7 : Backdrop - source) << 9; }

// Turning the top bit over lets pixels be compared as signed numbers, which hosts do best.
constexpr uint16 marksOf(uint source, bool math) { return 0x8000 | rankOf(source) | (math ? MathMark : 0); }

// Only objects with one of their last four palettes, from colour 192 on, take part in colour math.
constexpr uint16 BlendedObjectPalette = 0x40;

Lanes comesFrom(Lanes pixels, Source source) { return equal(pixels & RankMarks, rankOf(source)); }
bool comesFrom(uint16 pixel, Source source) { return (pixel & RankMarks) == rankOf(source); }

// The pixel is the colour, BBGGGRRR, and the tile's palette number adds one more bit to each channel.
Lanes directColor(Lanes pixels, Lanes tiles) {
  Lanes red = (pixels & 7) << 2 | (tiles >> 10 & 1) << 1;
  Lanes green = (pixels >> 3 & 7) << 2 | (tiles >> 11 & 1) << 1;
  Lanes blue = (pixels >> 6 & 3) << 3 | (tiles >> 12 & 1) << 2;
  return blue << 10 | green << 5 | red;
}

// Adds or subtracts all three channels at once, catching what crosses from one into the next.
Lanes blend(Lanes x, Lanes y, bool subtract, Lanes halve) {
  constexpr uint16 LowBits = 0x0421;
  constexpr uint16 GuardBits = LowBits << 5;
  auto channelsOf = [](Lanes guards) { return guards - (guards >> 5); };

  if (subtract) {
    Lanes difference = x - y + GuardBits;
    Lanes unborrowed = (difference - ((x ^ y) & GuardBits)) & GuardBits;
    Lanes result = (difference - unborrowed) & channelsOf(unborrowed);
    return choose(halve, (result & uint16(~LowBits)) >> 1, result);
  }

  Lanes evenSums = x + y - ((x ^ y) & LowBits);
  Lanes carries = evenSums & GuardBits;
  return choose(halve, evenSums >> 1, (x + y - carries) | channelsOf(carries));
}

// What colour math does at eight dots.
struct Decisions {
  Lanes shown;
  Lanes enabled;
  Lanes useBelow;
  Lanes halve;
};

Decisions leftNeighbours(const Decisions& before, const Decisions& now) {
  using SuperFamicom::leftNeighbours;
  return {leftNeighbours(before.shown, now.shown), leftNeighbours(before.enabled, now.enabled),
          leftNeighbours(before.useBelow, now.useBelow), leftNeighbours(before.halve, now.halve)};
}

}  // namespace

// The colour window and colour math, as they are set for a span.
struct PPU::Screen::Mixer {
  Mixer(const Screen& screen, const Window::Output& window)
      : shown(everyLaneIf(window.above)),
        allowed(everyLaneIf(window.below)),
        addBelow(screen.stretch.addBelow),
        halve(screen.stretch.halve & shown),
        fixedColor(screen.stretch.fixedColor),
        subtract(screen.io.subtract) {}

  Decisions decide(Lanes above, Lanes below) const {
    Lanes exempt = equal(above & (RankMarks | BlendedObjectPalette), rankOf(Objects));
    Lanes enabled = equal(above & MathMark, MathMark) & ~exempt & allowed;
    // Where the sub screen is empty the fixed colour stands in for it, and the result is not halved.
    Lanes standIn = addBelow & comesFrom(below, Backdrop);
    return {shown, enabled, addBelow & ~standIn, halve & ~standIn};
  }

  Lanes mix(Lanes colors, Lanes otherScreen, const Decisions& by) const {
    colors &= by.shown;
    return choose(by.enabled, blend(colors, choose(by.useBelow, otherScreen, fixedColor), subtract, by.halve),
                  colors);
  }

  Lanes shown;
  Lanes allowed;
  Lanes addBelow;
  Lanes halve;
  Lanes fixedColor;
  bool subtract;
};

void PPU::Screen::scanline() {
  // The first hires pixel has no dot before it, and finds the backdrop, outside the colour window.
  const auto& colorWindow = ppu.window.io.col;
  math.aboveColor = math.belowColor = cgram[0];
  math.aboveShown = !bit(colorWindow.aboveRegion, 0);
  math.enabled = !bit(colorWindow.belowRegion, 0) && io.mathBack;
  math.belowTransparent = true;
  math.useBelow = false;
  math.halve = io.halve && !io.addBelow && math.aboveShown;
}

// A progressive line fills both of its rows; an interlaced one leaves the other field's row alone.
void PPU::Screen::finishLine() {
  for (uint row : {0, 1}) {
    if (ppu.display.interlace && row != ppu.field()) continue;
    std::copy_n(words, OutputWidth, ppu.output + (2 * ppu.vcounter() + row) * OutputWidth);
  }
}

bool PPU::Screen::blanked() const { return ppu.io.forceBlank || ppu.vcounter() >= ppu.displayedLines(); }

bool PPU::Screen::directColorMode() const {
  uint mode = ppu.io.bgMode;
  return io.directColor && (mode == 3 || mode == 4 || mode == 7);
}

// Nothing that the screen looks at changes until the next drawing, but for the windows: a write to any other
// register, or to the palette, first draws up to the beam.
void PPU::Screen::prepare() {
  stretch.blanked = blanked();
  stretch.brightness = ppu.io.brightness;
  if (stretch.blanked) return;
  stretch.hires = ppu.io.pseudoHires || ppu.hires();
  stretch.math = io.mathBg1 | io.mathBg2 | io.mathBg3 | io.mathBg4 | io.mathObj | io.mathBack;
  stretch.direct = directColorMode();
  offer(stretch.below, [](const auto& layer) { return layer.shown.below; });
  offer(stretch.above, [](const auto& layer) { return layer.shown.above; });
  stretch.addBelow = everyLaneIf(io.addBelow);
  stretch.halve = everyLaneIf(io.halve);
  stretch.fixedColor = everyLane(fixedColor());
}

// The layers that show on one screen. `screenOf` gives what a layer shows there.
void PPU::Screen::offer(Offers& offers, auto screenOf) const {
  offers.shown = 0;
  auto offer = [&](Source source, const Strip& pixels, bool math) {
    offers.bySource[source] = {&pixels, everyLane(marksOf(source, math))};
    offers.shown |= 1 << source;
  };
  if (auto* line = screenOf(ppu.bg1)) offer(Bg1, line->pixels, io.mathBg1);
  if (auto* line = screenOf(ppu.bg2)) offer(Bg2, line->pixels, io.mathBg2);
  if (auto* line = screenOf(ppu.bg3)) offer(Bg3, line->pixels, io.mathBg3);
  if (auto* line = screenOf(ppu.bg4)) offer(Bg4, line->pixels, io.mathBg4);
  if (auto* line = screenOf(ppu.obj)) offer(Objects, *line, io.mathObj);
  offers.direct = stretch.direct ? screenOf(ppu.bg1) : nullptr;
}

void PPU::Screen::run(Span columns) {
  if (stretch.blanked) {
    for (uint column = columns.begin; column < columns.end; column += LaneCount)
      put(column, Lanes{}, Lanes{}, stretch.brightness);
    return;
  }

  // Unless something looks at the sub screen, only its last dot leaves a trace.
  const Window& window = ppu.window;
  bool blending = window.output.below && stretch.math;
  bool belowMatters = stretch.hires || (blending && io.addBelow) || stretch.direct;
  Span belowColumns{belowMatters ? columns.begin : columns.end - 1, columns.end};

  pick(below, belowColumns, stretch.below, window.masked.below);
  pick(above, columns, stretch.above, window.masked.above);
  mix(columns, blending);
}

// Finds the frontmost pixels on one screen, and their colours, among the layers that the windows leave.
void PPU::Screen::pick(Front& front, Span columns, const Offers& offers, uint masked) {
  Offer taken[Backdrop];  // one for each source in front of the backdrop
  uint count = 0;
  for (uint sources = offers.shown & ~masked; sources; sources &= sources - 1) {
    taken[count++] = offers.bySource[std::countr_zero(sources)];
  }

  switch (count) {
  case 0: pick<0>(front, columns, taken); break;
  case 1: pick<1>(front, columns, taken); break;
  case 2: pick<2>(front, columns, taken); break;
  case 3: pick<3>(front, columns, taken); break;
  case 4: pick<4>(front, columns, taken); break;
  default: pick<5>(front, columns, taken); break;
  }
  if (offers.direct) showDirectColor(front, columns, *offers.direct);
}

// With the number of layers known, each group of dots is settled in one go.
template <uint Count>
void PPU::Screen::pick(Front& front, Span columns, const Offer* offers) {
  // Held apart from the offers, which the strips' stores could otherwise reach.
  std::array<const Strip*, Count> layers;
  std::array<Lanes, Count> marks;
  for (uint index = 0; index < Count; index++) {
    layers[index] = offers[index].pixels;
    marks[index] = offers[index].marks;
  }

  Lanes backdrop = everyLane(marksOf(Backdrop, io.mathBack));
  for (std::size_t column = columns.begin; column < columns.end; column += LaneCount) {
    Lanes pixels = backdrop;
    for (uint index = 0; index < Count; index++) {
      pixels = signedMaximum(pixels, layers[index]->load(column) ^ marks[index]);
    }
    front.pixels.store(column, pixels);
    front.colors.store(column, lookUp(cgram, pixels & 0xff));
  }
}

// Where background 1 is in front, its colour comes from the pixel and the tile rather than the palette.
void PPU::Screen::showDirectColor(Front& front, Span columns, const Background::Line& bg1) {
  for (std::size_t column = columns.begin; column < columns.end; column += LaneCount) {
    Lanes pixels = front.pixels.load(column);
    Lanes direct = directColor(pixels, bg1.tiles.load(column));
    front.colors.store(column, choose(comesFrom(pixels, Bg1), direct, front.colors.load(column)));
  }
}

// Each dot looks up the sub screen's colour and then the main screen's, but a direct colour needs no palette.
// Only the latest look-up of a stretch is ever seen: the palette's port draws up to the beam first.
void PPU::Screen::latchPaletteAddress(Span columns) {
  if (stretch.blanked) return;
  for (uint column = columns.end; column-- > columns.begin;) {
    for (uint16 pixel : {above.pixels[column], below.pixels[column]}) {
      if (stretch.direct && comesFrom(pixel, Bg1)) continue;
      ppu.latch.cgramBusAddress = pixel;
      return;
    }
  }
}

// In hires the left half of a dot shows the sub screen, mixed as was decided for the dot before; otherwise
// both halves show the main screen's colour.
void PPU::Screen::mix(Span columns, bool blending) {
  const Mixer mixer(*this, ppu.window.output);
  uint brightness = stretch.brightness;
  if (stretch.hires) {
    mixHires(columns, blending, mixer);
  } else if (!blending) {
    // Without colour math a dot's colour is only shown or not.
    for (std::size_t column = columns.begin; column < columns.end; column += LaneCount) {
      Lanes colors = above.colors.load(column) & mixer.shown;
      put(column, colors, colors, brightness);
    }
  } else {
    for (std::size_t column = columns.begin; column < columns.end; column += LaneCount) {
      Decisions now = mixer.decide(above.pixels.load(column), below.pixels.load(column));
      blended.store(column, now.enabled);
      Lanes colors = mixer.mix(above.colors.load(column), below.colors.load(column), now);
      put(column, colors, colors, brightness);
    }
  }

  uint last = columns.end - 1;
  math.aboveColor = above.colors[last];
  math.aboveShown = ppu.window.output.above;
  math.belowColor = below.colors[last];
  math.belowTransparent = comesFrom(below.pixels[last], Backdrop);
  math.enabled = blending && blended[last];

  // A dot without colour math leaves the other two decisions as they were.
  if (maybe<uint> column = blending ? blended.lastSet(columns) : maybe<uint>{}) {
    Decisions latest = mixer.decide(above.pixels.load(*column), below.pixels.load(*column));
    math.useBelow = latest.useBelow[0];
    math.halve = latest.halve[0];
  }
}

// The dot before may be the last one of a span with colour math, even where this one has none.
void PPU::Screen::mixHires(Span columns, bool blending, const Mixer& mixer) {
  uint brightness = stretch.brightness;
  Decisions before{everyLaneIf(math.aboveShown), everyLaneIf(math.enabled), everyLaneIf(math.useBelow),
                   everyLaneIf(math.halve)};
  Lanes colorsBefore = everyLane(math.aboveColor);

  bool plain = !blending && !math.enabled;
  for (std::size_t column = columns.begin; column < columns.end; column += LaneCount) {
    Lanes aboveColors = above.colors.load(column);
    if (plain) {
      Lanes belowColors = below.colors.load(column) & leftNeighbours(before.shown, mixer.shown);
      put(column, belowColors, aboveColors & mixer.shown, brightness);
      before.shown = mixer.shown;
      continue;
    }

    Lanes belowColors = below.colors.load(column);
    Decisions now = mixer.decide(above.pixels.load(column), below.pixels.load(column));
    blended.store(column, now.enabled);
    Lanes right = mixer.mix(aboveColors, belowColors, now);
    Lanes left =
        mixer.mix(belowColors, leftNeighbours(colorsBefore, aboveColors), leftNeighbours(before, now));
    before = now;
    colorsBefore = aboveColors;
    plain = !blending;  // the dot before is now one of this span
    put(column, left, right, brightness);
  }
}

// Eight dots of output. The brightness straddles the two halves of a word.
void PPU::Screen::put(uint column, Lanes left, Lanes right, uint brightness) {
  Lanes low = everyLane(brightness << 15);
  Lanes high = everyLane(brightness >> 1);
  uint32* target = words + 2 * (column - LeadInDots);
  for (Lanes colors : {zipLow(left | low, right | low), zipHigh(left | low, right | low)}) {
    storeLanes(target, zipLow(colors, high));
    storeLanes(target + LaneCount / 2, zipHigh(colors, high));
    target += LaneCount;
  }
}

void PPU::Screen::power() {
  random.array(reinterpret_cast<uint8*>(cgram), sizeof cgram);
  for (uint16& color : cgram) color &= 0x7fff;

  for (bool* flag : {&io.addBelow, &io.directColor, &io.subtract, &io.halve, &io.mathBg1, &io.mathBg2,
                     &io.mathBg3, &io.mathBg4, &io.mathObj, &io.mathBack}) {
    *flag = random();
  }
  io.fixedBlue = random();
  io.fixedGreen = random();
  io.fixedRed = random();
}

}  // namespace SuperFamicom
