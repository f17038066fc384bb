#include "emulator/palette.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "emulator/interface.hpp"

namespace Emulator {

namespace {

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

void Palette::translate(const uint32* colors, uint32* pixels, uint count) {
  if (!_interface) return std::fill(pixels, pixels + count, Opaque);

  uint32* entries = _entries.data();
  uint32 mask = std::bit_ceil(_colors) - 1;
  auto slowly = [&](std::size_t from, std::size_t to) {
    for (std::size_t x = from; x < to; x++) {
      uint32 color = colors[x] & mask;
      if (!entries[color]) {
        entries[color] = compute(color);
        _pagesInUse[color / PageSize] = true;
      }
      pixels[x] = entries[color];
    }
  };

  // A colour that is new has no entry yet, and only its group of eight, or of eight pairs, is done again, the
  // slow way. A picture narrower than the frame shows each of its pixels twice side by side, and while a row
  // keeps to pairs, a pair is looked up once.
  constexpr std::size_t Group = 16;
  std::size_t x = 0;
  for (; x + Group <= count; x += Group) {
    uint32 known = Opaque;
    std::size_t next = x;
    for (; next < x + Group && colors[next] == colors[next + 1]; next += 2) {
      known &= pixels[next] = pixels[next + 1] = entries[colors[next] & mask];
    }
    if (next < x + Group) break;
    if (!known) slowly(x, x + Group);
  }
  for (; x + 8 <= count; x += 8) {
    uint32 known = Opaque;
    for (std::size_t next = x; next < x + 8; next++) known &= pixels[next] = entries[colors[next] & mask];
    if (!known) slowly(x, x + 8);
  }
  slowly(x, count);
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
