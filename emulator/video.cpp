#include "emulator/video.hpp"

#include <algorithm>

#include "emulator/platform.hpp"

namespace Emulator {

// Built before the machines' globals and destroyed after them: a light gun removes its sprite as it goes.
[[gnu::init_priority(101)]] Video video;

namespace {

// Byte by byte, rounding down. The carry out of the alpha byte is lost.
uint32 average(uint32 a, uint32 b) { return (a + b - ((a ^ b) & 0x01010101)) >> 1; }

void blend(uint32* row, const uint32* other, std::size_t width) {
  for (std::size_t x = 0; x < width; x++) row[x] = average(row[x], other[x]);
}

void blur(uint32* row, std::size_t width) {
  if (width == 0) return;
  blend(row, row + 1, width - 1);
  row[width - 1] = average(row[width - 1], row[width - 1]);
}

}  // namespace

void Video::reset() {
  _interface = nullptr;
  _palette.reset();
  _sprites.reset();
  _effects = {};
  _width = _height = 0;
}

void Video::setPalette() {
  if (_interface) _palette.assign(*_interface, _adjustments);
  forgetRows();
}

void Video::setEffect(Effect effect, const any& value) {
  if (!value.is<bool>()) return;
  switch (effect) {
  case Effect::Blur: _effects.blur = value.get<bool>(); break;
  case Effect::FrameBlend: _effects.frameBlend = value.get<bool>(); break;
  case Effect::Rotate: _effects.rotate = value.get<bool>(); break;
  }
  forgetRows();
}

shared_pointer<Sprite> Video::createSprite(uint width, uint height) {
  shared_pointer<Sprite> sprite{new Sprite(width, height)};
  _sprites.append(sprite);
  return sprite;
}

bool Video::removeSprite(const shared_pointer<Sprite>& sprite) {
  maybe<uint> index = _sprites.find(sprite);
  if (index) _sprites.remove(*index);
  return bool(index);
}

void Video::refresh(const uint32* data, uint pitch, uint width, uint height) {
  if (width != _width || height != _height) resize(width, height);

  auto colorsOf = [&](uint y) { return data + y * pitch / sizeof(uint32); };
  auto same = [width](const uint32* colors, const uint32* other) {
    return std::equal(colors, colors + width, other);
  };
  // Unless it is interlaced, the Super Famicom's frame holds every line twice, and the second row is
  // translated along with the first. When it is, each frame leaves the other field's rows as they were.
  // A blended row depends on what it showed before, and is always done again.
  bool repeated = !_effects.frameBlend;
  bool aboveChanged = false;
  for (uint y = 0; y < height; y++) {
    const uint32* colors = colorsOf(y);
    uint32* row = _buffer.data() + y * width;
    uint32* kept = _keptColors.data() + y * width;
    if (y && repeated && same(colors, colorsOf(y - 1))) {
      // It still shows the row above, unless that has changed since.
      bool stale = aboveChanged || _rows[y] != Row::AsAbove;
      if (stale) std::copy(row - width, row, row);
      _rows[y] = Row::AsAbove;
      aboveChanged = stale;
    } else if (_rows[y] != Row::Kept || !same(colors, kept)) {
      bool twin = repeated && !_effects.blur && y + 1 < height && same(colorsOf(y + 1), colors);
      renderRow(colors, row, twin ? row + width : nullptr);
      std::copy(colors, colors + width, kept);
      _rows[y] = repeated ? Row::Kept : Row::Forgotten;
      aboveChanged = true;
      if (twin) _rows[++y] = Row::AsAbove;
    } else {
      aboveChanged = false;
    }
  }

  if (!_effects.rotate) return deliver(_buffer.data(), width, height);
  rotate();
  deliver(_rotated.data(), height, width);
}

void Video::resize(uint width, uint height) {
  _width = width;
  _height = height;
  _buffer.resize(width * height);
  std::ranges::fill(_buffer, 0);
  _unblendedRow.resize(width);
  _keptColors.resize(width * height);
  _rows.resize(height);
  forgetRows();
}

void Video::forgetRows() { std::ranges::fill(_rows, Row::Forgotten); }

// A copy is only asked for where no effect applies.
void Video::renderRow(const uint32* colors, uint32* row, uint32* copy) {
  _palette.translate(colors, _effects.frameBlend ? _unblendedRow.data() : row, _width, copy);
  if (_effects.frameBlend) blend(row, _unblendedRow.data(), _width);
  if (_effects.blur) blur(row, _width);
}

// A quarter turn to the left.
void Video::rotate() {
  _rotated.resize(_buffer.size());
  for (uint y = 0; y < _height; y++) {
    for (uint x = 0; x < _width; x++) _rotated[(_width - 1 - x) * _height + y] = _buffer[y * _width + x];
  }
}

// A sprite is drawn over the buffer, which no longer holds the rows as they were translated.
void Video::deliver(uint32* picture, uint width, uint height) {
  for (auto& sprite : _sprites) sprite->draw(picture, width, height);
  if (_sprites) forgetRows();
  platform->videoRefresh(picture, width * sizeof(uint32), width, height);
}

}  // namespace Emulator
