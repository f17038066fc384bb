#include "emulator/palette.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "emulator/interface.hpp"

namespace Emulator {

namespace {

uint64 twice(uint32 pixel) { return uint64(pixel) << 32 | pixel; }

uint toChannel(double level) { return uint(std::clamp(level, 0.0, 65535.0)); }

uint adjust(uint channel, uint grey, const Palette::Adjustments& by) {
  if (by.saturation != 1.0) {
    channel = toChannel(channel * by.saturation + grey * std::max(0.0, 1.0 - by.saturation));
  }
  // Gamma bends only the darker half of the range.
  if (by.gamma != 1.0 && channel < 32768) {
    channel = toChannel(std::pow(channel * (1.0 / 32767), by.gamma) * 32767);
  }
  return toChannel(channel * by.luminance);
}

}  // namespace

void Palette::reset() { _interface = nullptr; }

void Palette::assign(Interface& interface, const Adjustments& adjustments) {
  _interface = &interface;
  _adjustments = adjustments;
  _colors = interface.videoColors();

  for (uint page = 0; page < _pagesInUse.size(); page++) {
    if (std::exchange(_pagesInUse[page], false)) std::fill_n(&_entries[page * PageSize], PageSize, 0);
  }
  _entries.resize(std::max(std::bit_ceil(_colors), PageSize));
  _pagesInUse.resize(_entries.size() / PageSize);
}

void Palette::translate(const uint32* colors, uint32* pixels, uint count, uint32* copy) {
  if (copy) return translateInto<true>(colors, pixels, count, copy);
  translateInto<false>(colors, pixels, count, nullptr);
}

template <bool Copy>
void Palette::translateInto(const uint32* colors, uint32* pixels, uint count, uint32* copy) {
  if (!_interface) {
    std::fill_n(pixels, count, Opaque);
    if constexpr (Copy) std::fill_n(copy, count, Opaque);
    return;
  }

  // A picture narrower than the frame shows each of its pixels twice side by side, and while a row keeps to
  // pairs, a pair is looked up once: two pairs at a time, in the two halves of a vector. A colour that is new
  // has no entry yet, which is seen once the pairs end; then they are all looked up again, the slow way.
  // Elsewhere, only the group of eight in which it lies is.
  const uint64* entries = _entries.data();
  uint32 mask = std::bit_ceil(_colors) - 1;
  using TwoPairs [[gnu::vector_size(16)]] = uint64;
  TwoPairs pairsKnown = TwoPairs{} + Opaque;
  auto twoPairs = [&](std::size_t at) {
    if (colors[at] != colors[at + 1] || colors[at + 2] != colors[at + 3]) return false;
    TwoPairs pairs = {entries[colors[at] & mask], entries[colors[at + 2] & mask]};
    pairsKnown &= pairs;
    std::memcpy(&pixels[at], &pairs, sizeof pairs);
    if constexpr (Copy) std::memcpy(&copy[at], &pairs, sizeof pairs);
    return true;
  };
  std::size_t x = 0, groups = count - count % 16;
  for (; x < groups; x += 16) {
    if (!(twoPairs(x) && twoPairs(x + 4) && twoPairs(x + 8) && twoPairs(x + 12))) break;
  }
  std::size_t paired = x;
  if (!(pairsKnown[0] & pairsKnown[1])) {
    translateSlowly<2>(colors, pixels, 0, paired);
    if constexpr (Copy) std::copy_n(pixels, paired, copy);
  }

  for (; x + 8 <= count; x += 8) {
    uint32 known = Opaque;
    for (std::size_t next = x; next < x + 8; next++) known &= pixels[next] = entries[colors[next] & mask];
    if (!known) translateSlowly<1>(colors, pixels, x, x + 8);
  }
  translateSlowly<1>(colors, pixels, x, count);
  // Copied at once, the rest costs less than a second store for each pixel.
  if constexpr (Copy) std::copy(pixels + paired, pixels + count, copy + paired);
}

// Out of the way of the fast paths, which seldom need it, and would otherwise give up registers to it. Either
// half of an entry is the pixel, and in pairs, the first colour stands for both.
template <uint Width>
[[gnu::noinline]] void Palette::translateSlowly(const uint32* colors, uint32* pixels, uint from, uint to) {
  uint32 mask = std::bit_ceil(_colors) - 1;
  for (uint x = from; x < to; x += Width) {
    uint32 color = colors[x] & mask;
    if (!_entries[color]) {
      _entries[color] = twice(compute(color));
      _pagesInUse[color / PageSize] = true;
    }
    std::memcpy(&pixels[x], &_entries[color], Width * sizeof(uint32));
  }
}

uint32 Palette::compute(uint32 color) const {
  if (color >= _colors) return Opaque;
  uint64 value = _interface->videoColor(color);
  uint red = bits(value, 32, 47), green = bits(value, 16, 31), blue = bits(value, 0, 15);
  uint grey = (red + green + blue) / 3;
  auto level = [&](uint channel) { return adjust(channel, grey, _adjustments) >> 8; };
  return Opaque | level(red) << 16 | level(green) << 8 | level(blue);
}

}  // namespace Emulator
