// The pictures that every build carries, each a complete PNG file of 8-bit RGBA pixels.
#pragma once

#include <span>

#include "kesl/primitives.hpp"

namespace Resource {

using File = std::span<const kesl::uint8>;

namespace Logo {
extern const File tovik;
}

// The light guns' crosshairs: 32 x 32 pixels on a transparent ground.
namespace Sprite {
extern const File CrosshairRed;
extern const File CrosshairGreen;
extern const File CrosshairBlue;
}  // namespace Sprite

}  // namespace Resource
