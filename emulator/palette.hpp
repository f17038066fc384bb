// Translates a machine's colour numbers into A8R8G8B8 pixels.
// The Super Famicom has half a million colours, of which a game shows few, and every state load starts a new
// palette; so an entry is worked out when it is first needed.
#pragma once

#include "emulator/emulator.hpp"
#include "kesl/vector.hpp"

namespace Emulator {

struct Interface;

inline constexpr uint32 Opaque = 0xff000000;

struct Palette {
  struct Adjustments {
    double saturation = 1.0;
    double gamma = 1.0;
    double luminance = 1.0;
  };

  void reset();
  void assign(Interface& interface, const Adjustments& adjustments);

  // Without a machine, everything is black. A second row that shows the same colours may be given as well,
  // and is written at the same time.
  void translate(const uint32* colors, uint32* pixels, uint count, uint32* copy = nullptr);

private:
  static constexpr uint PageSize = 256;

  template <bool Copy>
  void translateInto(const uint32* colors, uint32* pixels, uint count, uint32* copy);
  template <uint Width>
  void translateSlowly(const uint32* colors, uint32* pixels, uint from, uint to);
  uint32 compute(uint32 color) const;

  Interface* _interface = nullptr;
  Adjustments _adjustments;
  uint32 _colors = 0;

  // A power of two of them, so that a mask keeps any number in range. 0 stands for not yet known. Each holds
  // its pixel twice, as a pair of words shows it side by side, so that a pair is looked up and stored at
  // once.
  vector<uint64> _entries;
  vector<bool> _pagesInUse;  // a new palette clears only these
};

}  // namespace Emulator
