// The video stage. It turns a picture chip's frame of colour numbers into the picture that the platform
// shows: palette, blend with the previous frame, horizontal blur, rotation, then sprites on top.
#pragma once

#include "emulator/palette.hpp"
#include "emulator/sprite.hpp"
#include "kesl/any.hpp"
#include "kesl/shared-pointer.hpp"

namespace Emulator {

struct Video {
  enum class Effect : uint { Blur, FrameBlend, Rotate };

  // Forgets everything but saturation, gamma and luminance.
  void reset();

  void setInterface(Interface* interface) { _interface = interface; }

  // These take effect at the next `setPalette`, which must also follow any change in the machine's colours.
  void setSaturation(double saturation) { _adjustments.saturation = saturation; }
  void setGamma(double gamma) { _adjustments.gamma = gamma; }
  void setLuminance(double luminance) { _adjustments.luminance = luminance; }
  void setPalette();

  // A value that is not a bool is ignored.
  void setEffect(Effect effect, const any& value);

  shared_pointer<Sprite> createSprite(uint width, uint height);
  bool removeSprite(const shared_pointer<Sprite>& sprite);

  // The pitch is in bytes.
  void refresh(const uint32* data, uint pitch, uint width, uint height);

private:
  void resize(uint width, uint height);
  void renderRow(const uint32* colors, uint32* row, uint32* copy = nullptr);
  void forgetRows();
  void rotate();
  void deliver(uint32* picture, uint width, uint height);

  Interface* _interface = nullptr;
  Palette::Adjustments _adjustments;
  Palette _palette;
  vector<shared_pointer<Sprite>> _sprites;

  struct Effects {
    bool blur = false;
    bool frameBlend = false;
    bool rotate = false;
  } _effects;

  uint _width = 0;
  uint _height = 0;
  vector<uint32> _buffer;  // kept between frames, for the blend
  vector<uint32> _rotated;
  vector<uint32> _unblendedRow;

  // What each row of the buffer still shows: the colours that it was last translated from, which are kept,
  // or the same as the row above it now shows. Anything else is forgotten.
  enum class Row : uint8 { Forgotten, Kept, AsAbove };
  vector<uint32> _keptColors;
  vector<Row> _rows;
};

extern Video video;

}  // namespace Emulator
