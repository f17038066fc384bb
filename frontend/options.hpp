// What the player can choose in the host's menus: the controllers and the five core options.
#pragma once

#include "emulator/interface.hpp"
#include "frontend/host.hpp"

namespace Libretro {

// How the picture that the host gets is cut from the console's 512 x 480.
struct VideoMode {
  static constexpr uint LinesWithoutOverscan = 448;

  uint width(uint full) const { return full / columnStep; }
  uint height(uint full) const { return (cropped ? LinesWithoutOverscan : full) / lineStep; }
  // Pixels are half as wide as they are high where only the lines are halved.
  double aspectFactor() const { return double(columnStep) / lineStep; }

  const char* name;
  uint columnStep;
  uint lineStep;
  bool cropped;
};

// clang-format off
inline constexpr VideoMode VideoModes[] = {
    {"512x480", 1, 1, false},
    {"512x240", 1, 2, false},
    {"256x240", 2, 2, false},
    {"512x448", 1, 1, true},
    {"512x224", 1, 2, true},
    {"256x224", 2, 2, true},
};
// clang-format on

extern uint video_mode;  // an index into `VideoModes`
extern string sgb_path;  // the folder of the preferred Super Game Boy cartridge

// Registers the controllers, the buttons' names and the options with the host.
void set_environment_info();

// Reads the options. One for which the host has no known value stays as it is.
void flush_variables(Emulator::Interface& emulator);

}  // namespace Libretro
