// A picture laid over the finished frame, such as a light gun's crosshair. Pixels of 0 are transparent.
#pragma once

#include "emulator/emulator.hpp"
#include "kesl/image.hpp"
#include "kesl/vector.hpp"

namespace Emulator {

struct Sprite {
  Sprite(uint width, uint height);

  // Takes the image's bytes as they are, so its format should be A8R8G8B8.
  void setPixels(const image& source);
  void setVisible(bool visible) { _visible = visible; }
  bool visible() const { return _visible; }

  // Of the top left corner, in pixels of the frame.
  void setPosition(int x, int y) {
    _x = x;
    _y = y;
  }

  void draw(uint32* picture, uint width, uint height) const;

private:
  uint _width;
  uint _height;
  vector<uint32> _pixels;
  bool _visible = false;
  int _x = 0;
  int _y = 0;
};

}  // namespace Emulator
