#include "emulator/sprite.hpp"

#include <algorithm>
#include <cstring>

#include "emulator/palette.hpp"

namespace Emulator {

Sprite::Sprite(uint width, uint height) : _width(width), _height(height) { _pixels.resize(width * height); }

void Sprite::setPixels(const image& source) {
  uint bytes = std::min<uint>(_pixels.size() * sizeof(uint32), source.height() * source.pitch());
  if (bytes) std::memcpy(_pixels.data(), source.data(), bytes);
}

void Sprite::draw(uint32* picture, uint width, uint height) const {
  if (!_visible) return;
  for (uint row = 0; row < _height; row++) {
    for (uint column = 0; column < _width; column++) {
      // A position left of the picture or above it wraps to one far beyond it.
      uint x = _x + column;
      uint y = _y + row;
      uint32 pixel = _pixels[row * _width + column];
      if (pixel && x < width && y < height) picture[y * width + x] = Opaque | pixel;
    }
  }
}

}  // namespace Emulator
